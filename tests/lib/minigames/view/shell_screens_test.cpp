/*
 * Drives the splash, loading, login and options screens without a theme, adding their parts by
 * hand. In these tests a screen is built, given its parts and a size, then moved onto the stage,
 * which owns it from there on; the raw pointers kept by the tests stay usable because the stage
 * holds the object. Time comes from two sources: the splash reads a clock function passed to it,
 * while the loading overlay turns with the frame steps. Positions are compared with fractions of
 * the given size, and taps are followed to the callbacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "lib/minigames/view/misc/v_mini_game_home_screen.hpp"
#include "lib/minigames/view/misc/v_mini_game_loading.hpp"
#include "lib/minigames/view/misc/v_mini_game_options_dialog.hpp"
#include "lib/minigames/view/misc/v_mini_game_splash_screen.hpp"
#include "lib/widgets/containers/finite_list.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/controls/button_toggle.hpp"
#include "lib/widgets/widget_fixtures.hpp"
#include "platform/display/quad.hpp"
#include "platform/display/text_field.hpp"
#include "platform/display/texture.hpp"
#include "platform/runtime/bitmap.hpp"

using namespace lib;

namespace {
// Makes a button without a font or label, enough for layout and clicks; the caller passes on the
// ownership.
std::unique_ptr<Button> button(float w, float h) {
    auto b = std::make_unique<Button>();
    b->setW(w);
    b->setH(h);
    return b;
}
float degrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }
}

TEST(VMiniGameSplashScreen, LaysOutInDevicePixelsAndTurnsOnlyWhileTheSpinnerShows) {
    testing_support::WidgetWorld w;
    // The splash holds a function that reads this variable, so the test moves the spinner's time
    // by changing it.
    double nowMs = 1000;
    auto splash = std::make_unique<VMiniGameSplashScreen>([&] { return nowMs; });
    splash->addBackgroundQuad(0x333333);
    splash->addTextField(w.fonts, {});
    splash->addLoadingImage(std::make_shared<platform::Bitmap>(32, 32, 0xFFFFFFFF));
    splash->resize(1080, 1920);
    // The spinner sits at half the width, 1080 / 2 = 540, and at three quarters of the height,
    // 1920 * 0.75 = 1440.
    EXPECT_FLOAT_EQ(splash->loadingWrapper()->x(), 540);
    EXPECT_FLOAT_EQ(splash->loadingWrapper()->y(), 1440);
    // The text field's left edge is 128 left of the middle: 540 - 128 = 412.
    EXPECT_FLOAT_EQ(splash->textField()->x(), 412);
    EXPECT_FLOAT_EQ(splash->textField()->y(), 1440);
    EXPECT_FLOAT_EQ(splash->background()->width(), 1080);

    auto* s = w.stage.addChild(std::move(splash));
    s->showLoading();
    nowMs += 2000;
    w.frame(2);
    // Two seconds on the clock give 90 degrees, so the splash spinner turns 45 degrees per second.
    EXPECT_NEAR(degrees(s->loadingWrapper()->rotation()), 90, 1e-3);

    s->showText("Offline");
    EXPECT_FALSE(s->loadingWrapper()->visible());
    EXPECT_TRUE(s->textField()->visible());
    nowMs += 1000;
    w.frame(1);
    EXPECT_NEAR(degrees(s->loadingWrapper()->rotation()), 90, 1e-3) << "a hidden spinner does not turn";
    s->showLoading();
    nowMs += 1000;
    w.frame(1);
    // The clock moved 1000 ms while hidden and 1000 ms since, so 2 s at 45 degrees are added to
    // 90. The frame step was just 1, which shows that the angle follows the clock.
    EXPECT_NEAR(degrees(s->loadingWrapper()->rotation()), 180, 1e-3)
        << "hidden frames leave the clock alone, so the spinner catches up";
}

TEST(VMiniGameLoading, CoversTheScreenAndTurnsAQuarterPerSecond) {
    testing_support::WidgetWorld w;
    auto loading = std::make_unique<VMiniGameLoading>();
    loading->addQuadBackground(0, 0.7f);
    loading->addLoading(std::make_unique<platform::Quad>(32, 32));
    loading->resize(640, 960);
    auto* l = w.stage.addChild(std::move(loading));
    EXPECT_FLOAT_EQ(l->background()->width(), 640);
    EXPECT_FLOAT_EQ(l->background()->height(), 960);
    EXPECT_FLOAT_EQ(l->loading()->x(), 320);
    EXPECT_FLOAT_EQ(l->loading()->y(), 480);
    w.frame(1);
    EXPECT_NEAR(degrees(l->loading()->rotation()), 90, 1e-3);
    // The point lies near the corner, far from the spinner at (320, 480), so the hit has to come
    // from the background. Either the overlay itself or one of its descendants may be reported.
    EXPECT_TRUE(l->isAncestorOf(w.stage.hitTest({5, 5})) || w.stage.hitTest({5, 5}) == l)
        << "touches stop at the overlay";
}

TEST(VMiniGameHomeScreen, ButtonsCentredFrom65PercentAndTapsReachConnectFn) {
    testing_support::WidgetWorld w;
    auto home = std::make_unique<VMiniGameHomeScreen>();
    home->addBackgroundQuad(0x333333);
    home->addButtonList(10);
    Button* fb = home->addFacebookButton(button(400, 50));
    Button* guest = home->addGuestButton(button(400, 50));
    home->resize(640, 960);
    auto* h = w.stage.addChild(std::move(home));
    // The list is centred by the button width: (640 - 400) / 2 = 120.
    EXPECT_FLOAT_EQ(h->buttonList()->x(), 120);
    // Button positions are relative to the list, so the two are added to get the screen position:
    // 960 * 0.65 = 624.
    EXPECT_FLOAT_EQ(h->buttonList()->y() + fb->y(), 624);
    // The guest button follows after the first one's height of 50 and the list gap of 10.
    EXPECT_FLOAT_EQ(guest->y(), fb->y() + 50 + 10);
    EXPECT_FLOAT_EQ(h->background()->width(), 640);

    fb->click();  // no connectFn: nothing happens
    std::vector<bool> asked;
    h->connectFn = [&](bool social) { asked.push_back(social); };
    guest->click();
    fb->click();
    // The flag tells the two ways in apart: false from the guest button, true from the Facebook
    // one. The earlier click left no trace.
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
}

TEST(VMiniGameOptionsDialog, SetupShowsSettingsWithoutRunningHandlers) {
    testing_support::WidgetWorld w;
    auto texture = platform::Texture::fromColor(16, 16, 0xFFFFFFFF);
    auto options = std::make_unique<VMiniGameOptionsDialog>();
    options->padding = 10;
    options->init();
    options->addList(std::make_unique<FiniteList>(w.tweens));
    options->resize(500, 500);
    ButtonToggle* fx = options->addSoundFx(std::make_unique<ButtonToggle>(texture, texture));
    ButtonToggle* bg = options->addSoundBg(std::make_unique<ButtonToggle>(texture, texture));
    std::vector<std::string> calls;
    // The handlers are in place before setup() runs, so a toggle that reported its initial value
    // would show up in calls.
    options->soundFxFn = [&](bool on) { calls.push_back(on ? "fx on" : "fx off"); };
    options->soundBgFn = [&](bool on) { calls.push_back(on ? "bg on" : "bg off"); };
    options->setup(Json{{"soundFxEnabled", true}, {"soundBgEnabled", false}});
    EXPECT_TRUE(fx->selected());
    EXPECT_FALSE(bg->selected());
    EXPECT_TRUE(calls.empty());
    // The padding is taken off both sides: 500 - 2 * 10 = 480.
    EXPECT_FLOAT_EQ(fx->w(), 480) << "items take the list's full inner width";

    bg->addChild(std::make_unique<platform::Quad>(100, 30));  // something to touch
    auto* dialog = w.stage.addChild(std::move(options));
    // The touch goes through the stage at a point inside the quad, so it tests the whole way from
    // hit test to handler. The toggle was set to off, hence the tap reports "bg on".
    w.stage.touchBegan(1, bg->localToGlobal({5, 5}));
    w.stage.touchEnded(1, bg->localToGlobal({5, 5}));
    EXPECT_EQ(calls, (std::vector<std::string>{"bg on"}));
    (void)dialog;
}
