// The game's screens drawn through the GL backend on an offscreen 640 x 960 context and checked
// by regions: the main menu with its header (kept as game_menu.png beside the test; docs/menu.png
// is a copy of it) and a run lesson of the tutorial on a keyboard device.
#include <gtest/gtest.h>

#include "game/controller/c_tutorial.hpp"
#include "game/model/member.hpp"
#include "game/view/ui/main/v_purchase_balls_button.hpp"
#include "game/view/ui/main/v_purchase_button.hpp"
#include "game/view/ui/tutorial/v_tutorial.hpp"
#include "game/view/ui/tutorial/v_tutorial_key.hpp"
#include "game/view/ui/tutorial/v_tutorial_keys.hpp"
#include "lib/minigames/view/tutorial/v_mini_game_tutorial.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/runtime/bitmap_codec.hpp"
#include "support/game/menu_screen.hpp"
#include "support/game/scoped_registry.hpp"
#include "support/quad_screenshot_test.hpp"
#include "support/screenshot_pixels.hpp"

namespace {

using testing_support::Rgb;

// Each test builds a world, puts a screen in it, draws the stage into a bitmap and then asks what
// share of a region has a given colour. The window gets the same 640 x 960 size as the layout, so
// the box of a widget serves directly as a pixel region.
struct GameScreenshot : testing_support::QuadScreenshotTest {
    GameScreenshot() {
        windowWidth = 640;
        windowHeight = 960;
    }
    // Per cent of the region's pixels that are not the plain backdrop grey.
    static int inked(const platform::Bitmap& b, platform::Rectangle r) {
        // Ink is counted by exclusion: a pixel is ink once it lies outside a tolerance of 6 around
        // 0x404040. A widget painted in nearly that grey would count as empty.
        const int hits = testing_support::count(b, r, [](Rgb c) { return !testing_support::within(c, 0x404040, 6); });
        // The cast cuts the fraction, so 80.9 becomes 80 and fails a check for more than 80. The
        // region needs a non-zero area, because it is the divisor.
        return static_cast<int>(100.0 * hits / (r.width * r.height));
    }
    // The lesson counterpart of inked, counting what matches instead of what differs. Its tone is
    // about three tenths of the backdrop grey: 0x13 is 19 against 64 for 0x40.
    static int dark(const platform::Bitmap& b, platform::Rectangle r) {
        const int hits = testing_support::count(b, r, [](Rgb c) { return testing_support::within(c, 0x131313, 10); });
        return static_cast<int>(100.0 * hits / (r.width * r.height));
    }
    static platform::Rectangle boxOf(platform::DisplayObject& o) { return o.bounds(nullptr); }
};

TEST_F(GameScreenshot, MainMenuWithTheHeader) {
    if (!window) GTEST_SKIP() << "no offscreen GL";
    testing_support::GameUIWorld w;
    testing_support::ScopedRegistry reg;
    reg.game.config = lib::Json::parse(R"({"maxLives": 7, "lifeRecoverTime": 900000})");
    // The profile and the account are declared before the screen that takes them, so they are
    // destroyed after it.
    game::Member profile;
    lib::Member account;
    testing_support::MenuScreen screen(w, profile, account);
    platform::Bitmap frame = drawFrame(w.stage);
    platform::saveBitmapPng(frame, "game_menu.png");

    EXPECT_LE(drawCalls, 20u) << "the menu and its header draw in few batches";
    EXPECT_GT(inked(frame, boxOf(*screen.menu->worldcup)), 80) << "the World Cup button";
    EXPECT_GT(inked(frame, boxOf(*screen.menu->arcade)), 80) << "the quick-match button";
    EXPECT_GT(inked(frame, boxOf(*screen.main->header->shop)), 60) << "the shop counter at the top left";
    EXPECT_GT(inked(frame, boxOf(*screen.main->header->options)), 30) << "the options button at the top right";
    // The region holds 440 x 200 = 88,000 pixels, so fewer than 1,760 of them may differ from the
    // backdrop.
    EXPECT_LT(inked(frame, {100, 300, 440, 200}), 2) << "the 3D scene shows through the middle";
    EXPECT_LT(inked(frame, {320, 20, 120, 60}), 2) << "nothing between the shop and the requests button";
}

TEST_F(GameScreenshot, KeyboardLessonShowsTheArrowKeys) {
    if (!window) GTEST_SKIP() << "no offscreen GL";
    testing_support::GameUIWorld w;
    testing_support::ScopedRegistry reg;
    lib::MiniGameUI::TutorialStep step;
    step.text = w.lang.t("tutorial.left.key");
    step.trigger = "none";
    // The picture is taken after three frames, 50 ms in all, far inside this ten-second delay.
    step.delayMs = 10000;
    w.ui.showTutorial(step);
    auto* overlay = dynamic_cast<game::VTutorial*>(w.ui.tutorial());
    ASSERT_NE(overlay, nullptr);
    overlay->setKey(2);
    w.frames(3, 1.0 / 60);
    platform::Bitmap frame = drawFrame(w.stage);
    platform::saveBitmapPng(frame, "game_lesson.png");

    const platform::Rectangle keys = boxOf(*overlay->keys());
    EXPECT_NEAR(keys.x + keys.width / 2, 320, 2) << "the key cluster at the centre";
    EXPECT_NEAR(keys.y + keys.height / 2, 480, 2);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(dark(frame, boxOf(*overlay->keys()->keys()[static_cast<std::size_t>(i)])), 20)
            << "each key drawn over the dimming";
    }
    // The box of the cluster is a full rectangle, so its top left corner must show the dimmed
    // backdrop and no key.
    EXPECT_GT(dark(frame, {keys.x + 2, keys.y + 2, 100, 90}), 90) << "the inverted T leaves its top corners empty";
    EXPECT_GT(dark(frame, {0, 0, 60, 400}), 90) << "the overlay dims the screen";
    // Text is thin, so the limit is loose: of 600 x 60 = 36,000 pixels, just over 360 must be
    // something other than the dimmed tone.
    EXPECT_LT(dark(frame, {20, 30, 600, 60}), 99) << "the lesson's text at the top";
    const platform::Rectangle trainer = boxOf(*overlay->trainer());
    EXPECT_GT(trainer.right(), 600) << "the trainer at the right edge";
    EXPECT_FALSE(overlay->nextButton()->visible());
}

TEST_F(GameScreenshot, TouchLessonShowsTheSwipeGesture) {
    if (!window) GTEST_SKIP() << "no offscreen GL";
    testing_support::GameUIWorld w;
    lib::MiniGameUI::TutorialStep step;
    step.text = w.lang.t("tutorial.jump.tactile");
    step.trigger = "none";
    step.delayMs = 10000;
    w.ui.showTutorial(step);
    auto* overlay = dynamic_cast<game::VTutorial*>(w.ui.tutorial());
    ASSERT_NE(overlay, nullptr);
    // The angle is 270 degrees: its cosine is 0 and its sine -1, which points up where y grows
    // downwards.
    overlay->setGesture(static_cast<float>(3 * 3.14159265358979 / 2));  // up
    w.frames(20, 1.0 / 60);
    platform::Bitmap frame = drawFrame(w.stage);
    platform::saveBitmapPng(frame, "game_lesson_touch.png");
    // The strip is 20 wide and centred on 320, 480. The next check takes the same rows further
    // left, so a picture without dimming cannot pass both.
    EXPECT_LT(dark(frame, {310, 400, 20, 160}), 50) << "the upward swipe arrow through the centre";
    EXPECT_GT(dark(frame, {100, 400, 60, 160}), 95) << "dimmed beside it";
    EXPECT_TRUE(overlay->finger()->visible());
    EXPECT_FALSE(overlay->keys()->visible());
}

}
