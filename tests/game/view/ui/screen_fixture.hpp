#pragma once
// The game's screens on the test stage: a 640 x 960 logical screen, the UI controller making
// the game's theme (over the given asset manager, or placeholder pictures without one), the
// English texts of assets/lang, and the shop's registry (profile, configuration, fakes).
// G.theme is the UI's theme for the test's length.
#include <fstream>
#include <memory>
#include <sstream>

#include "game/g.hpp"
#include "game/shop_fixture.hpp"
#include "game/view/theme.hpp"
#include "lib/localization/lang.hpp"
#include "lib/minigames/view/mini_game_screen.hpp"
#include "lib/minigames/view/mini_game_ui.hpp"
#include "lib/minigames/view/v_mini_game_display_root.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/widget_fixtures.hpp"

namespace testing_support {

class GameTestUI : public lib::MiniGameUI {
public:
    lib::Assets* assets = nullptr;

protected:
    std::unique_ptr<lib::MiniGameTheme> createTheme(lib::MiniGameTheme::Context context) override {
        return std::make_unique<game::Theme>(std::move(context), assets);
    }
};

struct GameScreenWorld : WidgetWorld, lib::MiniGameScreen {
    lib::Lang lang{"en", readAssetJson("lang/en.json")};
    lib::VMiniGameDisplayRoot* root = stage.addChild(std::make_unique<lib::VMiniGameDisplayRoot>(WidgetWorld::tweens));
    platform::DisplayObjectContainer native;
    double nowMs = 0;
    GameTestUI ui;

    explicit GameScreenWorld(lib::Assets* assets = nullptr) {
        ui.assets = assets;
        ui.setup(nullptr, *this, &lang);
        ui.setupDisplay();
        game::G::theme = &theme();
    }
    game::Theme& theme() { return static_cast<game::Theme&>(ui.theme()); }

    lib::VMiniGameDisplayRoot* displayRoot() override { return root; }
    float width() const override { return 640; }
    float height() const override { return 960; }
    platform::DisplayObjectContainer& nativeLayer() override { return native; }
    float stageWidth() const override { return 1080; }
    float stageHeight() const override { return 1920; }
    platform::TweenManager& tweens() override { return WidgetWorld::tweens; }
    std::shared_ptr<platform::FontRegistry> fonts() override { return WidgetWorld::fonts; }
    double clockMs() const override { return nowMs; }

    void settle() { frames(8); }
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

}  // namespace testing_support
