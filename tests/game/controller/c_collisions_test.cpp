/*
 * Checks what one collision pass does to the runner: falls, tackles, high-jump bonuses, collected
 * tokens and power-ups, and the shot at goal. Each test puts elements just ahead of the runner,
 * sets his height, slide or power-ups, and calls the pass by hand. Nothing moves between passes,
 * so a repeated pass meets the same contact again and shows whether an effect happens once or
 * every time. The results are read from the runner, the elements and the log of the recorded
 * sounds.
 */
#include "game/controller/c_collisions.hpp"

#include <gtest/gtest.h>

#include "game/controller/c_map.hpp"
#include "game/model/map/behaviours/behaviour_main_player.hpp"
#include "game/model/map/elements/bonus.hpp"
#include "game/model/map/elements/coin.hpp"
#include "game/model/map/elements/defender.hpp"
#include "game/model/map/elements/goal.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/map/elements/obstacle.hpp"
#include "game/model/map/elements/referee.hpp"
#include "game/model/map/elements/streaker.hpp"
#include "game/model/map/elements/stretcher.hpp"
#include "support/game/run_world.hpp"

namespace {

using namespace game;

struct CollisionsTest : ::testing::Test {
    testing_support::RunWorld world;
    MainPlayer* runner = nullptr;

    // Takes a new runner from the map and makes it the global main player. The table tests call
    // this again after each map reset, so that no fall, slide or power-up of one row reaches the
    // next.
    void SetUp() override {
        runner = world.cmap->retrieve<MainPlayer>();
        runner->setup(lib::Json{{"speed", 400}, {"z", 1000}});
        G::mainplayer = runner;
        world.cmap->add(*runner);
    }
    // Puts an element 5 ahead of the runner, close enough to touch; dx moves it sideways and y
    // lifts it. The runner must already have his place, as the element's is worked out from it.
    // Elements join the map in the order of the calls, which matters when several are hit in one
    // pass.
    Element* place(ElementClass cls, const std::string& type, double dx = 0, double y = 0) {
        Element* e = world.cmap->retrieve(cls);
        lib::Json args{{"x", runner->x + dx}, {"y", y}, {"z", runner->z + 5}};
        if (!type.empty()) args["type"] = type;
        e->setup(args);
        world.cmap->add(*e);
        return e;
    }
    // The runner slides and has played `frame` whole frames of it.
    void slideAt(int frame) {
        runner->setState("tacle");
        runner->animator().setFrameSpeed(1);  // as the runner sets it out of its stride
        // The animation runs at 60 frames a second. The extra half frame lands in the middle of
        // the wanted one, so rounding can't tip it into a neighbour: frame 4 is reached with 4.5 /
        // 60 = 0.075 seconds.
        runner->animator().advance((frame + 0.5) / 60.0);
        ASSERT_EQ(runner->animator().currentAnimationFrame(), static_cast<unsigned>(frame));
    }
    void pass() { CCollisions::update(*runner, world.map.elements()); }
    // Counts fall sounds and not deaths, so a hit is also seen when the runner stays up.
    int falls() const {
        auto& calls = world.registry.sound.log.calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), "playFall"));
    }
    // Gives 0 for a runner who is up. Kind 3 is known by its opening state, and any other death
    // counts as kind 2.
    std::uint32_t fallKind() const {
        if (!runner->isDead) return 0;
        return runner->state() == "fail_3_begin" ? 3 : 2;
    }
};

// The rows sit on both sides of each limit. A plot trips at height 9.9 and is cleared at 10; a
// sign is out of reach at 100. A slide tackles from frame 5 to frame 31 inclusive, while on frames
// 4 and 32 the runner is felled himself. With boots the runner must be more than 70 above a
// standing defender: 71 earns 200 points, 70 trips him.
TEST_F(CollisionsTest, RulesByClassTypeStateAndHeight) {
    struct Case {
        const char* name;
        ElementClass cls;
        const char* type;
        const char* state;  // set on a character; "" leaves its own
        double runnerY;
        double elementY;
        int slideFrame;  // -1: not sliding
        bool boots;
        std::uint32_t fall;
        std::uint32_t points;
    } cases[] = {
        {"plot on the ground trips", ElementClass::Obstacle, "plot", "", 0, 0, -1, false, 3, 0},
        {"plot jumped", ElementClass::Obstacle, "plot", "", 10, 0, -1, false, 0, 0},
        {"plot just below low", ElementClass::Obstacle, "plot", "", 9.9, 0, -1, false, 3, 0},
        {"wheel on the ground fells", ElementClass::Obstacle, "wheel", "", 0, 0, -1, false, 2, 0},
        {"wheel in the air trips", ElementClass::Obstacle, "wheel", "", 50, 0, -1, false, 3, 0},
        {"sign fells at any height", ElementClass::Obstacle, "sign", "", 99, 0, -1, false, 2, 0},
        {"sign 100 above is out of reach", ElementClass::Obstacle, "sign", "", 100, 0, -1, false, 0, 0},
        {"standing defender, ground", ElementClass::Defender, "", "goal_defense", 0, 0, -1, false, 2, 0},
        {"standing defender, air", ElementClass::Defender, "", "goal_defense", 40, 0, -1, false, 3, 0},
        {"tackling defender, ground", ElementClass::Defender, "", "tacle", 0, 0, -1, false, 3, 0},
        {"tackling defender jumped", ElementClass::Defender, "", "tacle", 20, 0, -1, false, 0, 0},
        {"wounded defender jumped", ElementClass::Defender, "", "wounded", 20, 0, -1, false, 0, 0},
        {"wall at any height", ElementClass::Defender, "", "wall", 90, 0, -1, false, 2, 0},
        {"wall in a slide", ElementClass::Defender, "", "wall", 0, 0, 10, false, 2, 0},
        {"slide frame 4 is exposed", ElementClass::Defender, "", "run_loop", 0, 0, 4, false, 2, 0},
        {"slide frame 5 tackles", ElementClass::Defender, "", "run_loop", 0, 0, 5, false, 0, 100},
        {"slide frame 31 tackles", ElementClass::Defender, "", "run_loop", 0, 0, 31, false, 0, 100},
        {"slide frame 32 is exposed", ElementClass::Defender, "", "run_loop", 0, 0, 32, false, 2, 0},
        {"referee tackled", ElementClass::Referee, "", "referee_loop", 0, 0, 10, false, 0, 200},
        {"streaker tackled", ElementClass::Streaker, "", "streaker", 0, 0, 10, false, 0, 500},
        {"fallen defender gives nothing", ElementClass::Defender, "", "fail_2_loop", 0, 0, 10, false, 0, 0},
        {"stretcher, ground", ElementClass::Stretcher, "", "", 0, 0, -1, false, 2, 0},
        {"stretcher, air", ElementClass::Stretcher, "", "", 30, 0, -1, false, 3, 0},
        {"boots over a defender", ElementClass::Defender, "", "goal_defense", 71, 0, -1, true, 0, 200},
        {"boots 70 over a defender", ElementClass::Defender, "", "goal_defense", 70, 0, -1, true, 3, 0},
        {"boots over a sign", ElementClass::Obstacle, "sign", "", 80, 0, -1, true, 0, 200},
        {"boots over a plot", ElementClass::Obstacle, "plot", "", 80, 0, -1, true, 0, 0},
        {"boots over a tackler", ElementClass::Defender, "", "tacle", 80, 0, -1, true, 0, 0},
        {"boots over a jumped element", ElementClass::Streaker, "", "streaker", 80, 1, -1, true, 0, 0},
        {"boots over a stretcher", ElementClass::Stretcher, "", "", 80, 0, -1, true, 0, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.cmap->reset();
        SetUp();
        Element* e = place(c.cls, c.type, 0, c.elementY);
        // Only rows with a character may name a state, because the cast would be invalid for an
        // obstacle or a stretcher.
        if (*c.state) static_cast<Player*>(e)->setState(c.state, false, true);
        if (c.boots) runner->enablePowerup(Powerup::BOOTS);
        if (c.slideFrame >= 0) slideAt(c.slideFrame);
        // Height and score are written last, so the pass starts from the row's height and from 0
        // points whatever the steps before did to them.
        runner->y = c.runnerY;
        runner->score = 0;
        pass();
        EXPECT_EQ(fallKind(), c.fall);
        EXPECT_EQ(runner->score, c.points);
        if (c.points == 200 && c.boots) {
            // A height of 1 marks an element whose jump has been paid for. That is why the row
            // with a streaker already at height 1 earns nothing, and why the second pass adds no
            // points.
            EXPECT_EQ(e->y, 1);
            pass();  // no second high-jump bonus
            EXPECT_EQ(runner->score, c.points);
        }
    }
}

TEST_F(CollisionsTest, TackledCharacterLiesDownAndGivesNoSecondTackle) {
    auto* d = static_cast<Defender*>(place(ElementClass::Defender, "block"));
    slideAt(10);
    pass();
    EXPECT_EQ(d->state(), "fail_2_begin");
    // One more animation waits behind the fall, so the character goes on from it without another
    // call.
    EXPECT_EQ(d->animator().queueLength(), 1u);
    // Clearing the score leaves only what the second pass would add. The slide is still on frame
    // 10, so the fallen state alone prevents another tackle.
    runner->score = 0;
    pass();
    EXPECT_EQ(runner->score, 0u);
}

TEST_F(CollisionsTest, SlidePassesUnderAStretcherOnlyNearItsMiddle) {
    struct Case {
        double dx;
        // The gap is 80 to each side with the limit included. At 81 the slide no longer helps and
        // the runner is felled, although frame 10 would tackle a defender.
        std::uint32_t fall;
    } cases[] = {{0, 0}, {80, 0}, {-80, 0}, {81, 2}, {-81, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        world.cmap->reset();
        SetUp();
        place(ElementClass::Stretcher, "", c.dx);
        slideAt(10);
        pass();
        EXPECT_EQ(fallKind(), c.fall);
    }
}

// The item lies at height 0 and the runner is above it. A token is caught at 69 but not at 70,
// while a power-up is still caught at 80 and missed at 100. Boots shorten the reach for power-ups,
// so 80 is then too high.
TEST_F(CollisionsTest, TokensAndPowerupsByHeight) {
    struct Case {
        const char* name;
        ElementClass cls;
        double runnerY;
        bool boots;
        bool caught;
    } cases[] = {
        {"token on the ground", ElementClass::Coin, 0, false, true},
        {"token 69 below", ElementClass::Coin, 69, false, true},
        {"token 70 below", ElementClass::Coin, 70, false, false},
        {"token 80 below", ElementClass::Coin, 80, false, false},
        {"power-up 80 below", ElementClass::Bonus, 80, false, true},
        {"power-up 80 below with boots", ElementClass::Bonus, 80, true, false},
        {"token 80 below with boots", ElementClass::Coin, 80, true, false},
        {"power-up 100 below", ElementClass::Bonus, 100, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.cmap->reset();
        SetUp();
        Element* e = place(c.cls, c.cls == ElementClass::Bonus ? "magnet" : "");
        if (c.boots) runner->enablePowerup(Powerup::BOOTS);
        runner->y = c.runnerY;
        pass();
        // The two classes each have their own caught flag, so the cast must follow the class of
        // the row.
        bool caught = c.cls == ElementClass::Coin ? static_cast<Coin*>(e)->caught : static_cast<Bonus*>(e)->caught;
        EXPECT_EQ(caught, c.caught);
        if (c.cls == ElementClass::Bonus) {
            // The flag alone is not enough: the runner must also hold the power-up, or below have
            // the coin, exactly when the item was caught.
            EXPECT_EQ(runner->hasPowerup("magnet"), c.caught);
        } else {
            EXPECT_EQ(runner->coins, c.caught ? 1u : 0u);
        }
    }
}

TEST_F(CollisionsTest, TokenIsCollectedOnceWithItsSound) {
    place(ElementClass::Coin, "");
    pass();
    // The token is still on the map for this pass, so its caught state must stop a second coin,
    // score and sound.
    pass();
    EXPECT_EQ(runner->coins, 1u);
    EXPECT_EQ(runner->score, 10u);
    auto& calls = world.registry.sound.log.calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "playCoin"), 1);
    EXPECT_TRUE(world.registry.cui.log.calls.empty());  // 10 points show no banner
}

TEST_F(CollisionsTest, InvincibleRunnerHearsEveryFallButStaysUp) {
    place(ElementClass::Obstacle, "sign");
    runner->enablePowerup(Powerup::INVINCIBILITY);
    // The sign stays in contact, so each of the three passes reports a fall, and invincibility
    // only stops the runner from dying of it.
    for (int i = 0; i < 3; ++i) pass();
    EXPECT_FALSE(runner->isDead);
    EXPECT_EQ(falls(), 3);
}

TEST_F(CollisionsTest, FallenRunnerFallsNoFurtherButStillCollects) {
    place(ElementClass::Obstacle, "sign");
    place(ElementClass::Coin, "");
    // The runner is down before the pass. The count of 0 below also shows that dying makes no fall
    // sound by itself, so a sound would have to come from the pass.
    runner->die(2);
    pass();
    EXPECT_EQ(falls(), 0);
    EXPECT_EQ(runner->coins, 1u);
}

TEST_F(CollisionsTest, LastElementInListOrderDecidesTheFall) {
    // Both elements touch the runner in the same pass. If the first hit decided, or the lower
    // kind, the result would be 2.
    place(ElementClass::Obstacle, "sign");  // kind 2
    place(ElementClass::Obstacle, "plot");  // kind 3, later in the list
    pass();
    EXPECT_EQ(fallKind(), 3u);
}

TEST_F(CollisionsTest, GoalSteersToTheMiddleAndShootsWithin500) {
    // The fixture's runner stands in the middle lane, so the map is reset and a new one starts at
    // x 100, where the steering can be seen.
    world.cmap->reset();
    runner = world.cmap->retrieve<MainPlayer>();
    runner->setup(lib::Json{{"speed", 400}, {"x", 100}, {"z", 1000}});
    G::mainplayer = runner;
    world.cmap->add(*runner);
    auto* goal = world.cmap->retrieve<Goal>();
    goal->setup(lib::Json{{"z", 1700}});
    world.cmap->add(*goal);
    // The goal is 1700 - 1000 = 700 away, so this pass only steers: the goal takes the runner as
    // its target, his lane becomes 0 and the player loses control.
    pass();
    EXPECT_EQ(goal->target, runner);
    EXPECT_FALSE(runner->shooting);
    EXPECT_EQ(runner->mainBehaviour()->lane(), 0);
    EXPECT_FALSE(runner->mainBehaviour()->inputEnabled);
    // Now 1700 - 1201 = 499 are left, just inside the shooting distance. The shot also takes the
    // main behaviour away, so code that runs after it must expect a null pointer there.
    runner->z = 1201;
    runner->x = 0;
    pass();
    EXPECT_TRUE(runner->shooting);
    EXPECT_EQ(runner->state(), "victory_shoot");
    EXPECT_EQ(runner->mainBehaviour(), nullptr);
    // This sign would fell a running player, so staying up shows that the shooting runner is left
    // out of the pass.
    place(ElementClass::Obstacle, "sign");
    pass();  // skipped from now on
    EXPECT_FALSE(runner->isDead);
}

}
