#pragma once
// The game's screens drawn through the GL backend on an offscreen 640 x 960 context: the
// registry over a configuration (the packaged one unless a suite gives another) and a profile
// with the three visible power-ups, both made before the suite's screen world.
#include <memory>

#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/view/ui/screen_fixture.hpp"
#include "support/asset_files.hpp"
#include "support/quad_screenshot_test.hpp"

namespace testing_support {

struct GameScreenshotTest : QuadScreenshotTest {
    explicit GameScreenshotTest(lib::Json config = readAssetJson("config/config.json")) {
        windowWidth = 640;
        windowHeight = 960;
        reg.game.config = std::move(config);
        profile = std::make_unique<game::Member>();
        game::G::member = profile.get();
        for (const char* name : {"bonus", "boots", "magnet"})
            profile->powerups.push_back(std::make_shared<game::Powerup>(name, 0, 7, 1));
    }

    // The profile and the registry are made before the screen world: they need a loop too.
    ManualLoop fixtureLoop;
    ScopedRegistry reg;
    std::unique_ptr<game::Member> profile;
};

}
