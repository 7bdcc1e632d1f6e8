// The run HUD over the grey that stands for the pitch, and the continue offer, drawn through
// the GL backend on an offscreen 640 x 960 context with the packaged atlases and fonts, and
// checked by regions. With ZLM_SCREENSHOT_DIR set, each picture is also written there.
#include <gtest/gtest.h>

#include "game/controller/c_powerup.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/member.hpp"
#include "game/view/ui/game/v_game_over_dialog.hpp"
#include "game/view/ui/game/v_gui.hpp"
#include "game/view/ui/game/v_gui_event.hpp"
#include "game/view/ui/game/v_gui_score.hpp"
#include "game/view/ui/screenshot_fixture.hpp"
#include "lib/portal/member.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/controls/progress_bar.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"
#include "support/screenshot_pixels.hpp"

namespace {

using namespace game;
using testing_support::count;
using testing_support::Rgb;

using HudScreenshot = testing_support::GameScreenshotTest;

// Sets up a run by hand, without a match behind it, and checks that the score, multiplier,
// power-up icon, pause button and banner each leave pixels where their bounds say they are.
TEST_F(HudScreenshot, CountersPowerupAndBanner) {
    if (!window) GTEST_SKIP() << "no offscreen GL";
    testing_support::GameScreenWorld w;
    CPowerup powerups;
    powerups.setup(profile->powerups);
    // The global controller is set before the runner enables a power-up and before the HUD is
    // built.
    G::cpowerup = &powerups;
    MainPlayer runner;
    // The first argument is the key and the rest build the power-up in place. The entries are
    // added before "bonus" is enabled below, so there is one under that name to switch on.
    for (const char* name : {"bonus", "boots", "magnet"}) runner.powerups.try_emplace(name, name, 0, 7.0, 1.0);
    runner.score = 4280;
    runner.coins = 37;
    runner.enablePowerup("bonus");
    auto* hud = w.root->layerViews->addChild(std::make_unique<VGUI>());
    hud->resize(640, 960);
    // The HUD is given the runner's address, so the score, coins and power-up are filled in
    // beforehand for it to show.
    hud->setup({&runner, nullptr});
    hud->event()->setup({"distance", "500", 3});
    w.settle();
    platform::Bitmap frame = drawFrame(w.stage);
    saveScreenshot(frame, "hud.png");

    const auto digits = hud->score()->text()->bounds(&w.stage);
    // The text's bounds are relative to its own field, so their x is added to the field's stage
    // position. Sampling just the width of the digits keeps the empty rest of the field from
    // thinning out the result.
    const auto drawnDigits = hud->score()->text()->textBounds();
    EXPECT_GT(drawn(frame, {digits.x + drawnDigits.x, digits.y, drawnDigits.width, digits.height}), 10) << "the score";
    const auto x2 = hud->score()->multiplier()->bounds(&w.stage);
    // Orange here means strong red, middling green and little blue. A pixel of 255, 150, 0 counts;
    // white fails on green and blue, and a mid grey of 128 fails on red, so the backdrop does not
    // add to the count.
    const int orange = count(frame, x2, [](Rgb c) { return c.r > 180 && c.g > 100 && c.g < 210 && c.b < 90; });
    EXPECT_GT(orange, 30) << "the orange multiplier while the bonus runs";
    const auto icon = hud->powerupImage("bonus")->bounds(&w.stage);
    EXPECT_GT(drawn(frame, {icon.x + 10, icon.y + 10, icon.width - 20, icon.height - 20}), 50) << "the bonus icon";
    const auto pause = hud->pause()->bounds(&w.stage);
    EXPECT_GT(drawn(frame, {pause.x + 5, pause.y + 5, pause.width - 10, pause.height - 10}), 50) << "the pause button";
    const auto banner = hud->event()->background("distance")->bounds(&w.stage);
    EXPECT_GT(drawn(frame, {banner.x + 20, banner.y + 10, banner.width - 40, banner.height - 20}), 50) << "the banner";
}

TEST_F(HudScreenshot, ContinueOffer) {
    if (!window) GTEST_SKIP() << "no offscreen GL";
    // Declared before the world, so it is destroyed after it and outlives the dialog that listens
    // to its balance.
    lib::Member account;
    account.premium = 1500;
    testing_support::GameScreenWorld w;
    auto* dialog = w.ui.getDialog<VGameOverDialog>();
    // The offer runs for 8000 ms and its four callbacks are left null, as no button is tapped in
    // this test.
    dialog->setup({8000, &account, nullptr, nullptr, nullptr, nullptr});
    dialog->resize(560, 380);
    w.ui.showDialog(dialog);
    w.settle();
    platform::Bitmap frame = drawFrame(w.stage);
    saveScreenshot(frame, "continue.png");
    const auto bar = dialog->progress()->bounds(&w.stage);
    // The bar is most of the way full: red across its left part.
    const int red = count(frame, {bar.x + 10, bar.y + 10, bar.width / 2, bar.height - 20},
                          [](Rgb c) { return c.r > 140 && c.g < 110 && c.b < 110; });
    // At least a third of the sampled area has to be red. With a bar 250 wide, the sample is 125
    // wide and starts 10 pixels in, so a bar 60 high needs more than 125 * 40 / 3, about 1666 red
    // pixels.
    EXPECT_GT(red, static_cast<int>(bar.width / 2 * (bar.height - 20) / 3)) << "the red countdown bar";
    const auto playOn = dialog->playOn()->bounds(&w.stage);
    EXPECT_GT(drawn(frame, {playOn.x + 20, playOn.y + 10, playOn.width - 40, playOn.height - 20}), 90)
        << "the continue button";
    // Takes the dialog's listener off the account while both still exist.
    dialog->cleanup();
}

}
