// The run HUD on the null renderer and the manual clock: the counters, the power-up column and
// the event banner, fed by a runner whose counts and power-ups the tests set by hand.
#include <gtest/gtest.h>

#include "game/controller/c_powerup.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/view/ui/game/v_gui.hpp"
#include "game/view/ui/game/v_gui_event.hpp"
#include "game/view/ui/game/v_gui_score.hpp"
#include "game/view/ui/screen_fixture.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"

namespace {

using namespace game;
using testing_support::ScreenTest;

class GameHud : public ScreenTest {
protected:
    GameHud() {
        powerupController.setup(profile->powerups);
        G::cpowerup = &powerupController;
        for (const char* name : {"bonus", "boots", "magnet"}) runner.powerups.try_emplace(name, name, 0, 7.0, 1.0);
        runner.powerups.try_emplace("invincibility", "invincibility", 0, 2.0, 0.0, true);
        hud = world.stage.addChild(std::make_unique<VGUI>());
        hud->resize(640, 960);
        hud->setup({&runner, [this] { ++pauses; }});
    }
    // The loop clock the banner reads.
    void after(double ms) { world.loop.clock.advance(ms); }

    CPowerup powerupController;
    MainPlayer runner;
    VGUI* hud = nullptr;
    int pauses = 0;
};

TEST_F(GameHud, LayoutAndPause) {
    EXPECT_FLOAT_EQ(hud->pause()->x(), 30);
    EXPECT_FLOAT_EQ(hud->score()->x(), 610);
    EXPECT_FLOAT_EQ(hud->score()->y(), 30);
    EXPECT_FLOAT_EQ(hud->tokens()->y(), 30 + hud->score()->h() + 15);
    EXPECT_FLOAT_EQ(hud->powerups()->x(), 570);
    EXPECT_FLOAT_EQ(hud->powerups()->y(), hud->tokens()->y() + hud->tokens()->h() + 60);
    EXPECT_EQ(hud->powerupImage("invincibility"), nullptr);  // the hidden one has no icon
    world.tapOn(*hud->pause());
    EXPECT_EQ(pauses, 1);
}

TEST_F(GameHud, CountersAndMultiplier) {
    struct Case {
        const char* name;
        bool bonus;
        const char* multiplier;
        std::uint32_t color;
    };
    runner.score = 12345;
    runner.coins = 1500;
    for (const Case& c : {Case{"start of a run", false, "x1", 0x00FF00}, Case{"bonus on", true, "x2", 0xFFAA00},
                          Case{"bonus over", false, "x1", 0x00FF00}}) {
        SCOPED_TRACE(c.name);
        if (c.bonus) runner.enablePowerup("bonus");
        else runner.powerups.at("bonus").reset();
        world.frame(0.016);
        EXPECT_EQ(hud->score()->text()->text(), "12,345");
        EXPECT_TRUE(hud->score()->multiplier()->visible());
        EXPECT_EQ(hud->score()->multiplier()->text(), c.multiplier);
        EXPECT_EQ(hud->score()->multiplier()->color(), c.color);
        EXPECT_EQ(hud->tokens()->text()->text(), "1,500");
        EXPECT_FALSE(hud->tokens()->multiplier()->visible());
    }
    // The multiplier sits 20 units left of the drawn digits.
    lib::Text* text = hud->score()->text();
    EXPECT_FLOAT_EQ(hud->score()->multiplier()->x(), text->x() + text->textBounds().x - 20 - 100);
    EXPECT_LT(text->textBounds().x, 300);
}

TEST_F(GameHud, NewestPowerupGoesToTheBottom) {
    runner.enablePowerup("magnet");
    world.frame(0.016);
    runner.enablePowerup("boots");
    world.frame(0.016);
    lib::Image* magnet = hud->powerupImage("magnet");
    lib::Image* boots = hud->powerupImage("boots");
    EXPECT_TRUE(magnet->visible() && boots->visible());
    EXPECT_FALSE(hud->powerupImage("bonus")->visible());
    EXPECT_LT(*hud->powerups()->childIndex(magnet), *hud->powerups()->childIndex(boots));
    EXPECT_LT(magnet->y(), boots->y());
    // The first one ends: the other takes its place at the top; a rebind to the next runner
    // hides them all.
    const float top = magnet->y();
    runner.powerups.at("magnet").reset();
    world.frame(0.016);
    EXPECT_FALSE(magnet->visible());
    EXPECT_FLOAT_EQ(boots->y(), top);
    MainPlayer next;
    for (const char* name : {"bonus", "boots", "magnet"}) next.powerups.try_emplace(name, name, 0, 7.0, 1.0);
    hud->setup({&next, nullptr});
    for (const char* name : {"bonus", "boots", "magnet"}) {
        EXPECT_FALSE(hud->powerupImage(name)->visible()) << name;
        EXPECT_FALSE(hud->powerupActive(name)) << name;
    }
}

// With 1 s or less left an icon is nearly invisible for the first 0.15 s of every 0.3 s.
TEST_F(GameHud, LastSecondBlinks) {
    runner.enablePowerup("boots");
    runner.enablePowerup("magnet");
    runner.powerups.at("boots").activeTime = 0.9;
    lib::Image* boots = hud->powerupImage("boots");
    lib::Image* magnet = hud->powerupImage("magnet");
    // The blink clock after each frame: 0.1, 0.2, 0 (it reached 0.3), 0.1, 0.2, 0, 0.1.
    const float expected[] = {0.01f, 1, 0.01f, 0.01f, 1, 0.01f, 0.01f};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        world.frame(0.1);
        EXPECT_FLOAT_EQ(boots->alpha(), expected[i]);
        EXPECT_FLOAT_EQ(magnet->alpha(), 1);  // 7 s left: steady
    }
}

TEST_F(GameHud, BannerRanksAndRepeats) {
    ASSERT_EQ(&platform::EventLoop::current(), &world.loop.loop);
    struct Step {
        double afterMs;
        VGUIEvent::Setup event;
        const char* text;   // the banner's text afterwards
        const char* bonus;  // the repeat count, or none
    };
    const std::vector<Step> steps = {
        {5000, {"score", "100", 1}, "+100", nullptr},
        {500, {"score", "100", 1}, "+100", "x2"},
        {500, {"score", "100", 1}, "+100", "x3"},
        {100, {"score", "250", 1}, "+250", nullptr},     // another amount starts again
        {200, {"distance", "500", 3}, "500m", nullptr},  // a higher rank replaces it
        {300, {"score", "100", 1}, "500m", nullptr},     // a lower rank within 1 s is dropped
        {300, {"powerup", "magnet", 2}, "500m", nullptr},
        {1001, {"score", "100", 1}, "+100", nullptr},  // over a second later it shows
        {100, {"powerup", "magnet", 2}, nullptr, nullptr},
        {100, {"other", "hello", 5}, "hello", nullptr},
    };
    VGUIEvent* banner = hud->event();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(i);
        after(s.afterMs);
        banner->setup(s.event);
        const std::string expected = s.text ? s.text : world.lang.t("general.powerup.magnet");
        EXPECT_EQ(banner->textfield()->text(), expected);
        EXPECT_EQ(banner->bonus()->visible(), s.bonus != nullptr);
        if (s.bonus) {
            EXPECT_EQ(banner->bonus()->text(), s.bonus);
        }
    }
}

TEST_F(GameHud, BannerPicturesScalesAndPlace) {
    struct Case {
        VGUIEvent::Setup event;
        const char* picture;  // the one background shown, or none
        float scale;
    };
    const std::vector<Case> cases = {
        {{"score", "100", 1}, "score", 0.7f},
        {{"distance", "1,000", 3}, "distance", 0.9f},
        {{"powerup", "boots", 5}, "boots", 0.9f},
        {{"other", "hello", 9}, nullptr, 1},
    };
    VGUIEvent* banner = hud->event();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event.type);
        after(2000);
        banner->setup(c.event);
        for (const char* name : {"score", "distance", "bonus", "boots", "magnet"}) {
            EXPECT_EQ(banner->background(name)->visible(), c.picture && std::string(c.picture) == name) << name;
        }
        EXPECT_FLOAT_EQ(banner->textfield()->scaleX(), c.scale);
        EXPECT_FLOAT_EQ(banner->textfield()->x(), 320);
        EXPECT_FLOAT_EQ(banner->textfield()->y(), 240);
    }
    // The repeat count sits 5 units under the text.
    after(2000);
    banner->setup({"score", "7", 1});
    after(100);
    banner->setup({"score", "7", 1});
    EXPECT_FLOAT_EQ(banner->bonus()->y(), banner->textfield()->y() + banner->textfield()->height() + 5);
    EXPECT_FLOAT_EQ(banner->bonus()->scaleX(), 0.6f);
}

// In over 0.2 s, held, out over 0.5 s from the first second on, then invisible; a new banner
// restarts the fade.
TEST_F(GameHud, BannerFades) {
    VGUIEvent* banner = hud->event();
    EXPECT_FALSE(banner->visible());
    EXPECT_FLOAT_EQ(banner->alpha(), 0);
    banner->setup({"score", "100", 1});
    EXPECT_TRUE(banner->visible());
    world.frames(2, 0.1);
    EXPECT_FLOAT_EQ(banner->alpha(), 1);
    world.frames(10, 0.1);  // 1.2 s
    EXPECT_GT(banner->alpha(), 0.05f);
    EXPECT_LT(banner->alpha(), 1);
    after(1200);
    banner->setup({"distance", "500", 3});
    world.frames(10, 0.1);
    EXPECT_TRUE(banner->visible());
    EXPECT_FLOAT_EQ(banner->alpha(), 1);
    world.frames(6, 0.1);
    EXPECT_FALSE(banner->visible());
    EXPECT_FLOAT_EQ(banner->alpha(), 0);
}

}
