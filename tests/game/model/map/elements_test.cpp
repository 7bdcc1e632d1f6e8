/*
 * Checks the elements on the map themselves: box overlap, reading of setup data, and what coins,
 * bonuses, defenders, the referee, the stretcher and the goal do as time passes. The first tests
 * use bare objects, while the fixture takes elements from the map's pool and can add a runner with
 * or without the magnet. Adding an element runs an update of zero seconds, so the runner and its
 * power-up have to be in place before a coin that should react to them at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/controller/c_map.hpp"
#include "game/model/map/elements/bonus.hpp"
#include "game/model/map/elements/coin.hpp"
#include "game/model/map/elements/defender.hpp"
#include "game/model/map/elements/goal.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/map/elements/obstacle.hpp"
#include "game/model/map/elements/referee.hpp"
#include "game/model/map/elements/stretcher.hpp"
#include "support/game/run_world.hpp"

namespace {

using namespace game;

TEST(Element, HitNeedsAPositiveOverlapOnBothAxes) {
    struct Case {
        const char* name;
        double bx, bz;
        bool hit;
    } cases[] = {
        {"same place", 0, 0, true},
        {"touching on x", 41, 0, false},  // a spans x -20..21, b from 21
        {"overlapping by 1 on x", 40, 0, true},
        {"touching on z", 0, 41, false},
        {"overlapping by 1 on z", 0, 40, true},
        {"apart", 200, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Coin a, b;
        b.x = c.bx;
        b.z = c.bz;
        // A coin's box is 41 units wide and deep, so at a distance of 41 the overlap is exactly 0
        // and is no hit. Both directions are checked, as either element may be the one asking.
        EXPECT_EQ(a.hit(b), c.hit);
        EXPECT_EQ(b.hit(a), c.hit);
    }
    Element noBox;
    Coin coin;
    // An element without a box cannot be hit, even at the same place as the coin.
    EXPECT_FALSE(noBox.hit(coin));
}

TEST(Element, SideHitIsANarrowOverlap) {
    Coin a, b;
    b.x = 30;  // overlap 11 wide, 41 deep
    // What counts is the shape of the overlap: 41 - 30 = 11 wide against 41 deep is a touch from
    // the side, and the reverse is a touch from the front.
    EXPECT_TRUE(a.sideHit(b));
    b.x = 0;
    b.z = 30;  // 41 wide, 11 deep
    EXPECT_FALSE(a.sideHit(b));
}

TEST(Element, SetupReadsThePositionAndDefaultsTo0) {
    Obstacle o;
    o.setup(lib::Json{{"x", 100}, {"z", "far"}, {"type", "plot"}});
    EXPECT_EQ(o.x, 100);
    // A value that isn't a number falls back to 0, the same as a missing one.
    EXPECT_EQ(o.z, 0);
    EXPECT_EQ(o.hitbox->depth, Obstacle::SMALL_HITBOX.depth);
    // A second setup on the same object has to replace the first type's hitbox, as elements are
    // reused.
    o.setup(lib::Json{{"type", "sign"}});
    EXPECT_EQ(o.hitbox->depth, Obstacle::LARGE_HITBOX.depth);
}

struct ElementsTest : ::testing::Test {
    testing_support::RunWorld world;
    MainPlayer* runner = nullptr;
    void addRunner(bool magnet) {
        runner = world.cmap->retrieve<MainPlayer>();
        runner->setup(lib::Json{{"speed", 400}});
        G::mainplayer = runner;
        world.cmap->add(*runner);
        // Switched on after adding the runner, so a test can also start without the magnet and
        // enable it later.
        if (magnet) runner->enablePowerup(Powerup::MAGNET);
    }
    Coin* addCoin(double x, double z) {
        Coin* c = world.cmap->retrieve<Coin>();
        c->setup(lib::Json{{"x", x}, {"z", z}});
        world.cmap->add(*c);
        return c;
    }
};

TEST_F(ElementsTest, MagnetPullsACoinAFractionOfTheWayEachFrame) {
    addRunner(true);
    Coin* coin = addCoin(0, 100);  // adding runs one update of 0 s: attracted at once
    EXPECT_TRUE(coin->attracted);
    EXPECT_EQ(coin->z, 100);  // starts moving on the next frame
    coin->update(1.0 / 60);
    // The fraction is 80000 * time / squared distance. At 100 units that is 80000 / 60 / 10000,
    // about 0.133, so the coin moves some 13.3 units to about 86.7.
    EXPECT_NEAR(coin->z, 100 - 100 * (80000.0 / 60 / 10000), 1e-9);
}

TEST_F(ElementsTest, MagnetLandsANearCoinOnTheRunnerInOneFrame) {
    addRunner(true);
    Coin* coin = addCoin(0, 36);
    coin->attracted = true;
    coin->update(1.0 / 60);
    // At 36 units the fraction is 80000 / 60 / 1296, about 1.03. It is held at 1, since anything
    // more would carry the coin past the runner.
    EXPECT_DOUBLE_EQ(coin->z, runner->z);
    EXPECT_DOUBLE_EQ(coin->x, runner->x);
}

TEST_F(ElementsTest, CoinOnTheRunnerOrOnAZeroLengthTickGetsNoNaN) {
    addRunner(true);
    Coin* coin = addCoin(0, 0);
    coin->attracted = true;
    // Both the time and the squared distance are 0 here, so the plain formula would be 0 / 0. One
    // NaN in a position would spread to everything computed from it.
    coin->update(0);
    coin->update(1.0 / 60);
    EXPECT_FALSE(std::isnan(coin->x) || std::isnan(coin->y) || std::isnan(coin->z));
    Coin* far = addCoin(0, 80);
    far->attracted = true;
    far->update(0);
    // With no time passed the fraction is 0 and the coin keeps its place.
    EXPECT_EQ(far->z, 80);
}

TEST_F(ElementsTest, CaughtAndAttractedCoinOnlyFlies) {
    addRunner(true);
    Coin* coin = addCoin(0, 100);
    coin->attracted = true;
    coin->caught = true;
    coin->update(1.0 / 60);
    // Moving away from the runner shows that being caught takes precedence over the pull, which
    // would have lowered z.
    EXPECT_GT(coin->z, 100);
    EXPECT_GT(coin->y, 0);
}

TEST_F(ElementsTest, MagnetReachesOnly250UnitsAndNotWithoutThePowerup) {
    addRunner(false);
    // Added before the magnet is on, so the update run by adding cannot attract it.
    Coin* near = addCoin(0, 200);
    near->update(1.0 / 60);
    EXPECT_FALSE(near->attracted);
    runner->enablePowerup(Powerup::MAGNET);
    Coin* outside = addCoin(0, 250);
    outside->update(1.0 / 60);
    near->update(1.0 / 60);
    // At exactly 250 units the coin is out of reach, so the limit itself is excluded.
    EXPECT_FALSE(outside->attracted);
    EXPECT_TRUE(near->attracted);
}

TEST_F(ElementsTest, CaughtBonusRisesAndStays) {
    Bonus* b = world.cmap->retrieve<Bonus>();
    b->setup(lib::Json{{"type", "boots"}, {"z", 100}});
    world.cmap->add(*b);
    b->caught = true;
    for (int i = 0; i < 120; ++i) world.cmap->update(1.0 / 60);
    // After two seconds the bonus is still on the map: rising does not remove it, even above 400
    // units.
    EXPECT_TRUE(world.cmap->isOnMap(*b));
    EXPECT_GT(b->y, 400);
    EXPECT_EQ(b->type, "boots");
}

TEST_F(ElementsTest, DefenderShirtAndHitboxByType) {
    Defender* d = world.cmap->retrieve<Defender>();
    // The shirt is drawn at random when none is given, so the setup is repeated to cover the
    // range. A given skin, as below, is kept.
    for (int i = 0; i < 30; ++i) {
        d->setup(lib::Json{{"type", "block"}});
        EXPECT_GE(d->skin, 100u);
        EXPECT_LE(d->skin, 102u);
    }
    EXPECT_EQ(d->hitbox->width, Defender::HITBOX.width);
    d->setup(lib::Json{{"type", "injured"}, {"skin", 7}});
    EXPECT_EQ(d->skin, 7u);
    EXPECT_EQ(d->hitbox->width, Defender::LARGE_HITBOX.width);
    EXPECT_EQ(d->apparels, (std::vector<std::string>{"-player_body", "ennemy_body", "-Shadow_Player"}));
    d->setup(lib::Json{{"type", "goal"}});
    // The optional must be cleared and not left with the injured defender's box from the setup
    // before, or the runner could collide with the goalkeeper.
    EXPECT_FALSE(d->hitbox.has_value());
}

TEST_F(ElementsTest, RefereeWhistlesOnceAsTheRunnerComesNear) {
    addRunner(false);
    Referee* r = world.cmap->retrieve<Referee>();
    r->setup(lib::Json{{"z", 1200}});
    world.cmap->add(*r);
    EXPECT_EQ(r->state(), "referee_loop");
    int whistles = 0;
    for (int i = 0; i < 200; ++i) {
        world.cmap->update(1.0 / 60);
        // Recounts the whole sound log each frame, so the last value is the total and a second
        // whistle would show as 2.
        whistles = static_cast<int>(
            std::count(world.registry.sound.log.calls.begin(), world.registry.sound.log.calls.end(), "playWhistle"));
    }
    EXPECT_EQ(whistles, 1);
    EXPECT_TRUE(r->whistled());
}

TEST_F(ElementsTest, StretcherStandsAcrossThePitchAndLoops) {
    Stretcher* s = world.cmap->retrieve<Stretcher>();
    s->setup(lib::Json{{"z", 100}});
    // Either direction across the pitch is accepted.
    EXPECT_DOUBLE_EQ(std::abs(s->angle), std::numbers::pi / 2);
    world.cmap->add(*s);
    EXPECT_EQ(s->state(), "stretcher");
    // Five seconds of updates show that the animation keeps going and does not fall back to
    // another state, and that the stretcher stays in place.
    for (int i = 0; i < 300; ++i) world.cmap->update(1.0 / 60);
    EXPECT_EQ(s->state(), "stretcher");
    EXPECT_EQ(s->z, 100);
}

TEST_F(ElementsTest, GoalNetPlaysOnceTheShotIsPastFrame45) {
    addRunner(false);
    Goal* goal = world.cmap->retrieve<Goal>();
    goal->setup(lib::Json{{"z", 400}});
    world.cmap->add(*goal);
    for (int i = 0; i < 100; ++i) world.cmap->update(1.0 / 60);
    EXPECT_EQ(goal->animator().currentAnimation(), "");  // no target: never
    // Set after the idle stretch, so the check above covers the case without a target. From here
    // the goal watches the runner's animation.
    goal->target = runner;
    runner->setState("victory_shoot");
    int frame = 0;
    // Waits for the net itself to start and then looks at the runner's frame. The limit of 200
    // keeps a goal that never reacts from hanging the test.
    while (goal->animator().currentAnimation().empty() && frame < 200) {
        world.cmap->update(1.0 / 60);
        ++frame;
    }
    EXPECT_GT(runner->animator().currentAnimationFrame(), 45u);
    EXPECT_EQ(goal->animator().currentAnimation(), "goal");
    // The target is cleared once the net plays, and without a target it does not start, so one
    // shot moves the net once.
    EXPECT_EQ(goal->target, nullptr);
}

}
