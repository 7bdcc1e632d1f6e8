// The shell's screens in the default theme, drawn through the GL backend on an offscreen
// 640 × 960 context and checked by regions: the splash, the login screen, the options dialog,
// a confirm prompt over the dimming overlay and the premium shop.
#include <gtest/gtest.h>

#include "lib/minigames/view/misc/v_mini_game_splash_screen.hpp"
#include "lib/minigames/view/payments/v_mini_game_payment_dialog.hpp"
#include "lib/multiplatform/payment/payment_item.hpp"
#include "platform/runtime/bitmap_codec.hpp"
#include "support/mesa_leak_suppressions.hpp"
#include "support/quad_screenshot_test.hpp"
#include "support/screenshot_pixels.hpp"
#include "ui_fixture.hpp"

using namespace lib;
using testing_support::at;
using testing_support::count;
using testing_support::Rgb;

namespace {
// Compares a pixel with a 0xRRGGBB colour, allowing some deviation for blending.
bool near(Rgb c, std::uint32_t rgb, int tolerance = 24) { return testing_support::within(c, rgb, tolerance); }

// The window size is set in the constructor so that one logical unit is one pixel and the regions
// below can use layout coordinates.
struct ShellScreenshot : testing_support::QuadScreenshotTest {
    ShellScreenshot() {
        windowWidth = 640;
        windowHeight = 960;
    }
    // Gives the percentage of pixels in the region that are near the colour, cut down to a whole
    // number. In a 30 × 30 region 549 hits of 900 give 61 and pass a check for more than 60, while
    // 548 give 60 and fail it.
    int share(const platform::Bitmap& b, platform::Rectangle r, std::uint32_t rgb, int tolerance = 24) {
        const int hits = count(b, r, [&](Rgb c) { return near(c, rgb, tolerance); });
        return static_cast<int>(100.0 * hits / (r.width * r.height));
    }
};
}

TEST_F(ShellScreenshot, SplashAndLoginScreen) {
    if (!window) GTEST_SKIP() << "no offscreen GL";
    testing_support::UIWorld w;
    w.ui.showSplash();
    // The splash lives on the native layer of 1080 × 1920, so it is resized to the window before
    // it is drawn here.
    w.ui.splash()->resize(640, 960);
    platform::DisplayObjectContainer& native = w.native;
    // drawFrame is given the stage, and the native layer is not on it. The splash is therefore
    // taken off that layer, and its ownership goes to the stage.
    auto detached = native.removeChild(w.ui.splash());
    auto* splash = w.stage.addChild(std::unique_ptr<platform::DisplayObject>(detached.release()));
    platform::Bitmap frame = drawFrame(w.stage);
    EXPECT_GT(share(frame, {0, 0, 640, 600}, 0x333333), 95) << "the splash colour fills the screen";
    // The region is centred on (320, 720), the middle of the width and three quarters of 960.
    EXPECT_GT(share(frame, {305, 705, 30, 30}, 0xFFFFFF), 60) << "the spinner at three quarters down";
    // The splash was added above the display root and would cover the login screen if it stayed.
    w.stage.removeChild(splash);

    w.ui.showHome([](bool) {});
    frame = drawFrame(w.stage);
    EXPECT_GT(share(frame, {0, 0, 640, 600}, 0x333333), 95);
    // The buttons start at 65 percent of the height, 624, so this strip lies just inside the first
    // one.
    EXPECT_GT(share(frame, {130, 628, 380, 14}, 0xCCCCCC), 80) << "the social login button";
    EXPECT_GT(share(frame, {130, 662, 380, 14}, 0xCCCCCC), 80) << "the guest button below it";
}

TEST_F(ShellScreenshot, OptionsConfirmOverTheOverlayAndTheShop) {
    if (!window) GTEST_SKIP() << "no offscreen GL";
    testing_support::UIWorld w;
    w.ui.showOptions();
    w.settle();
    platform::Bitmap frame = drawFrame(w.stage);
    // White and grey are 51 apart per channel, more than twice the tolerance of 24, so no pixel
    // counts for both and the shares can be added.
    EXPECT_GT(share(frame, {80, 240, 480, 480}, 0xFFFFFF) + share(frame, {80, 240, 480, 480}, 0xCCCCCC), 80)
        << "the white options frame with its grey rows";
    // The strip ends at x = 60, left of the frame region that starts at 80, so it sees the overlay
    // alone.
    EXPECT_GT(share(frame, {0, 0, 60, 960}, 0x131313, 12), 90) << "the overlay dims the rest";

    w.ui.showConfirm("Sure?");
    w.settle();
    frame = drawFrame(w.stage);
    EXPECT_GT(share(frame, {100, 380, 440, 120}, 0xFFFFFF), 70) << "the prompt's frame";
    EXPECT_GT(share(frame, {0, 0, 60, 960}, 0x131313, 12), 90);
    EXPECT_GT(share(frame, {85, 572, 150, 10}, 0xCCCCCC), 50) << "accept, left of reject";
    EXPECT_GT(share(frame, {335, 572, 150, 10}, 0xCCCCCC), 50);

    auto shop = w.ui.theme().createPaymentDialog();
    auto pack = std::make_shared<PaymentItem>();
    pack->id = "mplay_0.99usd";
    pack->quantity = 10;
    pack->price = "$0.99";
    // The same pack object fills two rows, and without an offerwall callback that button stays
    // hidden.
    shop->setupPayments({pack, pack}, nullptr, nullptr);
    w.ui.showDialog(std::move(shop), true);
    w.settle();
    frame = drawFrame(w.stage);
    // The picture is written when the variable names a directory; the checks below run either way.
    if (const char* out = std::getenv("ZLM_SCREENSHOT_DIR"))
        platform::saveBitmapPng(frame, std::string(out) + "/shell_shop.png");
    EXPECT_GT(share(frame, {100, 300, 440, 60}, 0xCCCCCC) + share(frame, {100, 300, 440, 60}, 0xEEEEEE), 60)
        << "the first pack's row";
}
