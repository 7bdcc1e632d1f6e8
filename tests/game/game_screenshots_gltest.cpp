// The real game drawn through both GL backends on an offscreen context (the 640 x 960 screen at
// half size, which keeps the software renderer quick): a run with its
// HUD, the continue offer after a fall, the arcade results, and a World Cup match played to its
// end. Each frame is checked for the colours of its screen; with ZLM_SCREENSHOT_DIR set, each
// picture is also written there (the README's pictures come from here).
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/view/ui/arcade/v_arcade.hpp"
#include "game/view/ui/game/v_game_over_dialog.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/main/v_purchase_button.hpp"
#include "game/view/ui/shop/v_shop.hpp"
#include "game/view/ui/tutorial/v_tutorial.hpp"
#include "game/view/ui/tutorial/v_tutorial_key.hpp"
#include "game/view/ui/tutorial/v_tutorial_keys.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_end_dialog.hpp"
#include "lib/minigames/view/misc/v_mini_game_options_dialog.hpp"
#include "lib/minigames/view/misc/v_mini_game_stats.hpp"
#include "lib/minigames/view/payments/v_mini_game_payment_dialog.hpp"
#include "lib/multiplatform/device/device_api_desktop.hpp"
#include "platform/runtime/bitmap_codec.hpp"
#include "support/game/game_session.hpp"
#include "support/offscreen_gl.hpp"
#include "support/screenshot_pixels.hpp"

namespace {

using game::G;
using testing_support::GameSession;
using testing_support::Rgb;

class GameScreenshots : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 480;

    void SetUp() override {
        if (testing_support::glTestsSkipped()) GTEST_SKIP() << "ZLM_SKIP_GL_TESTS is set";
        gl = std::make_unique<testing_support::OffscreenGameRenderers>("game", kWidth, kHeight);
        if (!gl->ok())
            FAIL() << gl->error << " (run scripts/install-deps.sh, or set ZLM_SKIP_GL_TESTS=1 where GL is unavailable)";
    }
    void TearDown() override {
        session.reset();
        gl.reset();
    }

    GameSession& start(std::function<void(game::CMain&)> before = nullptr) {
        session =
            std::make_unique<GameSession>(GameSession::Renderers{gl->quads.get(), gl->scene.get()}, kWidth, kHeight);
        EXPECT_TRUE(session->boot({}, std::move(before)));
        return *session;
    }
    platform::Bitmap shot(const std::string& name) {
        session->frame();
        platform::Bitmap frame = gl->window->readPixels();
        if (const char* out = std::getenv("ZLM_SCREENSHOT_DIR"))
            platform::saveBitmapPng(frame, std::string(out) + "/" + name);
        return frame;
    }
    // Percent of a region whose pixels are near a colour.
    static int share(const platform::Bitmap& frame, platform::Rectangle r, std::uint32_t colour, int tolerance) {
        const int hits =
            testing_support::count(frame, r, [&](Rgb c) { return testing_support::within(c, colour, tolerance); });
        return static_cast<int>(100.0 * hits / (r.width * r.height));
    }

    testing_support::FakeAppStage deviceStage;  // the desktop device's, for the tests that use one
    std::unique_ptr<testing_support::OffscreenGameRenderers> gl;
    platform::Signal<int, bool> keys;  // the window's keyboard; outlives the game object
    std::unique_ptr<GameSession> session;
};

TEST_F(GameScreenshots, ARunItsContinueOfferAndTheArcadeResults) {
    GameSession& s = start();
    ASSERT_TRUE(s.startArcade());
    s.play([] { return false; }, 4);
    platform::Bitmap run = shot("run_hud.png");
    // The pitch's green fills the lower half under the runner.
    EXPECT_GT(share(run, {0, 300, 320, 150}, 0x3C9A3C, 70), 30);

    ASSERT_TRUE(s.waitFor([&] { return s.dialogShown<game::VGameOverDialog>() != nullptr; }, 60));
    s.wait(1);
    platform::Bitmap offer = shot("continue_offer.png");
    // The dialog's orange continue button in the middle of the screen.
    EXPECT_GT(share(offer, {50, 240, 220, 30}, 0xF5A623, 80), 20);

    ASSERT_TRUE(s.waitFor([&] { return s.ui().arcade() && GameSession::shown(s.ui().arcade()); }, 12));
    s.wait(1);
    platform::Bitmap results = shot("arcade_results.png");
    // The ranking rows' pale blue across the screen.
    EXPECT_GT(share(results, {20, 200, 280, 150}, 0xEAF2FF, 30), 20);
}

TEST_F(GameScreenshots, AWorldCupMatchEnd) {
    GameSession& s = start();
    auto* begin = s.openMatch(0);
    ASSERT_NE(begin, nullptr);
    ASSERT_TRUE(s.tap(begin->start()));
    ASSERT_TRUE(s.play([&] { return s.dialogShown<game::VWorldCupMatchEndDialog>() != nullptr; }, 400));
    s.wait(3);
    platform::Bitmap end = shot("match_end.png");
    // The dialog's cream face over most of the screen.
    EXPECT_GT(share(end, {30, 150, 260, 200}, 0xFFF6E0, 40), 20);
}

TEST_F(GameScreenshots, TheOptionsDialogAndThePremiumShop) {
    GameSession& s = start(
        [this](game::CMain& main) { main.external().device = std::make_unique<lib::DeviceAPIDesktop>(deviceStage); });
    s.skipMenuHints();
    ASSERT_TRUE(s.tap(s.ui().main->header->options));
    ASSERT_TRUE(s.waitFor([&] { return s.dialogShown<lib::VMiniGameOptionsDialog>() != nullptr; }, 2));
    s.wait(1);
    platform::Bitmap options = shot("options.png");
    EXPECT_GT(share(options, {40, 150, 240, 200}, 0xFFF6E0, 40), 10) << "the dialog's face";
    ASSERT_TRUE(s.tap(s.dialogShown<lib::VMiniGameOptionsDialog>()->close()));
    s.wait(1);

    ASSERT_TRUE(s.tap(s.ui().main->header->shop));
    ASSERT_TRUE(s.waitFor([&] { return s.ui().shop() && GameSession::shown(s.ui().shop()); }, 3));
    s.wait(0.5);
    ASSERT_TRUE(s.tap(s.ui().main->header->premium));
    ASSERT_TRUE(s.waitFor([&] { return s.dialogShown<lib::VMiniGamePaymentDialog>() != nullptr; }, 2));
    s.wait(1);
    platform::Bitmap bucks = shot("premium_shop.png");
    EXPECT_GT(share(bucks, {40, 150, 240, 200}, 0xFFF6E0, 40), 10) << "the dialog's face";
}

TEST_F(GameScreenshots, ATutorialLessonMarksItsKey) {
    GameSession& s = start();
    auto* begin = s.openMatch(0);
    ASSERT_NE(begin, nullptr);
    ASSERT_TRUE(s.tap(begin->start()));
    auto* overlay = dynamic_cast<game::VTutorial*>(s.ui().tutorial());
    ASSERT_TRUE(s.waitFor(
        [&] {
            overlay = dynamic_cast<game::VTutorial*>(s.ui().tutorial());
            return overlay && GameSession::shown(overlay) && overlay->keys()->visible();
        },
        60));
    s.wait(0.3);  // the key is down for the first half of each sweep
    ASSERT_EQ(overlay->keys()->index(), 2) << "the first lesson: left";
    platform::Bitmap lesson = shot("tutorial_lesson.png");
    // The hole over the left key: the screen is dimmed around it, not on it.
    const platform::Rectangle key = overlay->keys()->keys()[2]->bounds(nullptr);
    const platform::Rectangle keyPixels{key.x + 4, key.y + 4, key.width - 8, key.height - 8};  // stage pixels
    const platform::Rectangle dimmed{0, 20, 40, 60};
    auto brightness = [&](platform::Rectangle r) {
        long sum = 0;
        testing_support::count(lesson, r, [&](Rgb c) {
            sum += c.r + c.g + c.b;
            return true;
        });
        return sum / static_cast<long>(r.width * r.height);
    };
    EXPECT_GT(brightness(keyPixels), brightness(dimmed));
}

TEST_F(GameScreenshots, TheStatisticsOverlayFollowsKeyF) {
    session = std::make_unique<GameSession>(GameSession::Renderers{gl->quads.get(), gl->scene.get()}, kWidth, kHeight);
    ASSERT_TRUE(session->boot({}, [&](game::CMain& main) { main.setKeys(&keys); }));
    GameSession& s = *session;
    ASSERT_TRUE(s.startArcade());
    keys.dispatch(70, true);
    keys.dispatch(70, false);
    s.play([] { return false; }, 2);
    lib::VMiniGameStats* stats = s.main().gameAssets()->stats();
    ASSERT_NE(stats, nullptr) << "F released shows the statistics";
    EXPECT_NE(stats->text().find(" fps"), std::string::npos) << stats->text();
    EXPECT_EQ(stats->text().find("\n0 draw calls"), std::string::npos) << "the renderers' draw calls count";
    platform::Bitmap frame = shot("statistics_overlay.png");
    // The dark plate in the bottom-left corner.
    EXPECT_GT(share(frame, {10, 440, 80, 20}, 0x000000, 90), 40);
    keys.dispatch(70, true);
    keys.dispatch(70, false);
    EXPECT_FALSE(s.main().gameAssets()->displayShowStats);
}

}
