/*
 * Provides the world for tests of the whole UI controller. One object is both the widget test
 * world and the MiniGameScreen that the controller asks for its size, layers, fonts, tweens and
 * clock. The constructor connects the controller first and sets up its display second.
 */
#pragma once
#include <memory>

#include "lib/localization/lang.hpp"
#include "lib/minigames/view/mini_game_screen.hpp"
#include "lib/minigames/view/mini_game_ui.hpp"
#include "lib/minigames/view/v_mini_game_display_root.hpp"
#include "lib/widgets/widget_fixtures.hpp"

namespace testing_support {

// A 640 × 960 logical screen on the test stage (the display root on it), and a native layer
// of 1080 × 1920 device pixels beside it, with a UI controller set up over both.
struct UIWorld : WidgetWorld, lib::MiniGameScreen {
    lib::Lang lang{"en", lib::Json{{"lib.error.title", "Error"},
                                   {"lib.error.text", "Something went wrong"},
                                   {"lib.error.payment.itemsTimeout", "The store did not answer."},
                                   {"lib.general.ok", "OK"},
                                   {"lib.general.cancel", "Cancel"}}};
    // Owned by the stage; this pointer is for access alone.
    lib::VMiniGameDisplayRoot* root = stage.addChild(std::make_unique<lib::VMiniGameDisplayRoot>(WidgetWorld::tweens));
    platform::DisplayObjectContainer native;
    double nowMs = 0;
    // Declared last so that it is destroyed first, while the strings and the native layer it works
    // with still exist.
    lib::MiniGameUI ui;

    UIWorld() {
        ui.setup(nullptr, *this, &lang);
        ui.setupDisplay();
    }

    lib::VMiniGameDisplayRoot* displayRoot() override { return root; }
    float width() const override { return 640; }
    float height() const override { return 960; }
    platform::DisplayObjectContainer& nativeLayer() override { return native; }
    float stageWidth() const override { return 1080; }
    float stageHeight() const override { return 1920; }
    // The base class has a member of the same name, so it is named with its class here.
    platform::TweenManager& tweens() override { return WidgetWorld::tweens; }
    std::shared_ptr<platform::FontRegistry> fonts() override { return WidgetWorld::fonts; }
    // Time stands still until a test changes nowMs; running frames does not move it.
    double clockMs() const override { return nowMs; }

    // Runs a few frames so that opening movements can progress before a picture is taken.
    void settle() { frames(8); }
};

}
