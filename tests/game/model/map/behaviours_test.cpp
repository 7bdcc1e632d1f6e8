/*
 * Drives the behaviours of map elements frame by frame and checks the animation state and movement
 * that result. A fixture world holds a runner, and defenders are taken from the map's pool, set up
 * with or without the runner as target, and added to the map. Calling update() on one element
 * leaves the runner where it was put, while frames() moves everything on the map. Where a
 * behaviour draws random numbers, the runtime source is replaced by a fixed answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/controller/c_map.hpp"
#include "game/model/map/behaviours/behaviour_defender_wall.hpp"
#include "game/model/map/behaviours/behaviour_player_shop.hpp"
#include "game/model/map/elements/defender.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/map/elements/player_shop.hpp"
#include "game/model/map/elements/streaker.hpp"
#include "support/game/run_world.hpp"

namespace {

using namespace game;
// One step at 60 frames a second, so frame counts below turn into seconds by dividing by 60.
constexpr double kFrame = 1.0 / 60;

struct BehavioursTest : ::testing::Test {
    testing_support::RunWorld world;
    MainPlayer* runner = nullptr;

    void SetUp() override {
        runner = world.cmap->retrieve<MainPlayer>();
        runner->setup(lib::Json{{"speed", 400}, {"angle", std::numbers::pi}});
        // Set before the runner is added, because adding an element already runs an update.
        G::mainplayer = runner;
        world.cmap->add(*runner);
    }
    // Returns an element that has had its first update, so its opening state can be checked right
    // away. With target false the behaviour gets a null target.
    Defender* defender(const char* type, double x, double z, bool target = true) {
        Defender* d = world.cmap->retrieve<Defender>();
        d->setup(lib::Json{{"type", type}, {"x", x}, {"z", z}}, target ? runner : nullptr);
        world.cmap->add(*d);
        return d;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.cmap->update(kFrame);
    }
};

TEST_F(BehavioursTest, BlockingDefenderInLineGoesOnGuardAndStands) {
    Defender* d = defender("block", 0, 1000);
    EXPECT_EQ(d->state(), "goal_defense");
    // Forces the running state to show that one update brings the defender back on guard while the
    // runner is straight ahead.
    d->setState("run_loop", false, true);
    d->update(kFrame);
    EXPECT_EQ(d->state(), "goal_defense");
    EXPECT_EQ(d->z, 1000);
    EXPECT_EQ(d->x, 0);
}

TEST_F(BehavioursTest, BlockingDefenderRunsSidewaysWhenTheRunnerIsOffLine) {
    Defender* d = defender("block", 0, 1000);
    runner->x = 300;  // about 17 degrees at 1000 units; more than 20 nearer
    // At z 300 the runner is 700 units away and 300 across, an angle of about 23 degrees. From
    // 1000 units the same offset would be under 17 degrees.
    runner->z = 300;
    d->update(kFrame);
    EXPECT_EQ(d->state(), "run_loop");
    double x0 = d->x;
    for (int i = 0; i < 30; ++i) d->update(kFrame);  // the runner stays where it was put
    EXPECT_GT(d->x, x0);                             // toward the runner's side
    EXPECT_LT(d->angle, 0);
}

TEST_F(BehavioursTest, BlockingTacklingAndGoalkeeperWithoutATargetDoNothing) {
    for (const char* type : {"block", "tackle", "goal"}) {
        SCOPED_TRACE(type);
        Defender* d = defender(type, 0, 300, false);
        frames(10);
        // The state stays empty since nothing has started an animation, and the unchanged z shows
        // that no movement began either.
        EXPECT_EQ(d->state(), "");
        EXPECT_EQ(d->z, 300);
    }
}

TEST_F(BehavioursTest, WaitingTacklerDoesNotRunWhileTheRunnerIsDown) {
    Defender* d = defender("tackle", 0, 300);
    runner->isDead = true;
    // At 300 units the tackler is close enough to start, as the single frame after the runner is
    // up again shows. The flag is therefore what holds it back.
    frames(5);
    EXPECT_EQ(d->state(), "goal_defense");
    runner->isDead = false;
    frames(1);
    EXPECT_EQ(d->state(), "run_loop");
}

TEST_F(BehavioursTest, TacklerTacklesOnlyWithin80UnitsAcross) {
    struct Case {
        const char* name;
        double dx;
        const char* state;
    } cases[] = {{"in line", 0, "tacle"}, {"79 across", 79, "tacle"}, {"85 across", 85, "run_loop"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Placed far away first, because adding runs an update that could start a tackle. It is
        // then moved to 30 units in front of the runner with the offset under test.
        Defender* d = defender("tackle", c.dx, 600);
        d->setState("run_loop", false, true);
        d->z = runner->z + 30;
        d->x = runner->x + c.dx;
        d->update(kFrame);
        EXPECT_EQ(d->state(), c.state);
        // Takes the defender off the map so that the next case starts with the runner alone.
        world.cmap->remove(*d);
    }
}

TEST_F(BehavioursTest, TacklerRunsOnThenGoesBackOnGuardWhenTheRunnerFalls) {
    Defender* d = defender("tackle", 0, 500);
    frames(1);
    ASSERT_EQ(d->state(), "run_loop");
    runner->isDead = true;
    d->update(kFrame);
    // Two animations are waiting after one update, so the change back to guard comes through the
    // queue and not at once.
    EXPECT_EQ(d->animator().queueLength(), 2u);
    frames(120);
    EXPECT_EQ(d->state(), "goal_defense");
}

TEST_F(BehavioursTest, InjuredDefenderLiesAcrossThePitch) {
    Defender* d = defender("injured", 0, 500);
    // The sign of the angle is left open: lying to the left or to the right both count as across.
    EXPECT_DOUBLE_EQ(std::abs(d->angle), std::numbers::pi / 2);
    EXPECT_EQ(d->state(), "wounded");
    frames(100);
    EXPECT_EQ(d->z, 500);
    EXPECT_EQ(d->state(), "wounded");
}

TEST_F(BehavioursTest, WallDefenderStartsAfterItsCountdown) {
    // The runtime source answers 0.5 for the countdown (20 frames) and never sneezes.
    game::RuntimeRandom::setRandomSource([] { return 0.5; });
    Defender* d = defender("wall", 0, 500);
    int frame = 1;  // adding ran the first update
    // The limit of 100 ends the loop if the state never changes, and the count check then fails
    // instead of the test hanging.
    while (d->state().empty() && frame < 100) {
        world.cmap->update(kFrame);
        ++frame;
    }
    EXPECT_EQ(frame, 20);
    EXPECT_EQ(d->state(), "wall");
    game::RuntimeRandom::setRandomSource([] { return 0.0; });  // 0 from 0..39: the first update
    Defender* now = defender("wall", 100, 500);
    EXPECT_EQ(now->state(), "wall");
}

TEST_F(BehavioursTest, WallDefenderSneezesAndGoesBackToTheWall) {
    game::RuntimeRandom::setRandomSource([] { return 0.0; });
    // A draw of 0 ends the countdown in the update run by adding, and it is not the 1 that starts
    // a sneeze, so the defender begins plainly at the wall.
    Defender* d = defender("wall", 0, 500);
    // 1 out of 0..4999 is a draw in [1/5000, 2/5000).
    game::RuntimeRandom::setRandomSource([] { return 1.5 / 5000; });
    d->update(kFrame);
    // Stops further sneezes, since 0.9 of 5000 is 4500. The one already queued can then play out
    // and lead back to the wall.
    game::RuntimeRandom::setRandomSource([] { return 0.9; });
    EXPECT_EQ(d->animator().queueLength(), 1u);
    bool sneezed = false;
    for (int i = 0; i < 400; ++i) {
        world.cmap->update(kFrame);
        sneezed = sneezed || d->state() == "idle_sneeze";
    }
    EXPECT_TRUE(sneezed);
    EXPECT_EQ(d->state(), "wall");
}

TEST_F(BehavioursTest, GoalkeeperIdlesFarGuardsNearAndDivesDuringTheShot) {
    Defender* keeper = defender("goal", 0, 2000);
    EXPECT_EQ(keeper->state(), "idle_loop");
    // The distance drops from 2000 to 500 units, and the keeper changes from idling to guarding in
    // one update.
    runner->z = 1500;
    keeper->update(kFrame);
    EXPECT_EQ(keeper->state(), "goal_defense");
    // Only the runner's animation is advanced past frame 40, so the distance is unchanged and the
    // shot alone explains the dive.
    runner->setState("victory_shoot");
    while (runner->animator().currentAnimationFrame() <= 40) runner->animator().advance(kFrame);
    keeper->update(kFrame);
    EXPECT_EQ(keeper->state(), "goal_fail");
    EXPECT_EQ(keeper->angle, 0);
}

TEST_F(BehavioursTest, StreakerCrossesTheMiddleLaneAfter500Units) {
    Streaker* s = world.cmap->retrieve<Streaker>();
    s->setup(lib::Json{{"x", 100}, {"z", 2000}});
    // The course crosses 200 units over a length of 1000. From x 100 the middle is reached
    // halfway, after 500 units along the pitch.
    EXPECT_NEAR(s->angle, std::atan2(200, 1000), 1e-12);
    world.cmap->add(*s);
    EXPECT_EQ(s->state(), "streaker");
    double travelled = 0;
    while (s->x > 0 && travelled < 1000) {
        double z0 = s->z, x0 = s->x;
        s->update(kFrame);
        travelled += std::hypot(s->z - z0, s->x - x0);
    }
    // The path to the middle is about 510 units. The tolerance of 5 allows for the last step,
    // which may end past the middle.
    EXPECT_NEAR(travelled, std::hypot(100, 500), 5);
}

TEST_F(BehavioursTest, ShowcasePlayerQueuesItsFirstSequenceAfterThreeSeconds) {
    game::RuntimeRandom::setRandomSource([] { return 0.6; });  // draw 3: the world tour
    PlayerShop* p = world.cmap->retrieve<PlayerShop>();
    p->setup(lib::Json::object());
    world.cmap->add(*p);
    EXPECT_EQ(p->state(), "idle_loop");
    // 179 frames are just under three seconds and 181 just over. Checking on both sides avoids the
    // exact boundary, where rounding in the summed time could decide.
    frames(179);
    EXPECT_EQ(p->animator().queueLength(), 0u);
    frames(2);
    EXPECT_EQ(p->animator().queueLength(), 1u);
    // The cast is unchecked and relies on this player's behaviour being of that type.
    auto* b = static_cast<BehaviourPlayerShop*>(p->behaviour());
    EXPECT_NEAR(b->waitSeconds(), 11, 1e-9);
}

}
