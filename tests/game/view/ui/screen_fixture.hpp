#pragma once
// The game's screens on the test stage: the game UI world (the packaged atlases, fonts and
// English texts, the game's theme) over the shop's registry (profile, configuration, fakes).
// G.theme is the UI's theme for the test's length.
#include "game/g.hpp"
#include "game/shop_fixture.hpp"
#include "support/game/ui_world.hpp"

namespace testing_support {

struct GameScreenWorld : GameUIWorld {
    GameScreenWorld() { game::G::theme = &theme(); }
    // A tap at the middle of a display object, through the stage.
    void tapOn(const platform::DisplayObject& target) {
        const auto b = target.bounds(&stage);
        tap({b.x + b.width / 2, b.y + b.height / 2});
    }
};

class ScreenTest : public ShopTest {
protected:
    GameScreenWorld world;
};

}
