/*
 * Drives a runner through a simulated world and checks lane changes, jumps, slides, falls,
 * power-ups and scoring. The fixture takes a runner from the map, configures it and adds it back;
 * commands then go through the world's input object and show up in the runner's state, its
 * behaviour and the signalled list. Movement comes from stepping frames, so expected positions and
 * times follow from frame counts. Tests that need another lane or a clean score reset the map
 * first and then set up a new runner.
 */
#include "game/model/map/elements/main_player.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/controller/c_map.hpp"
#include "game/model/map/behaviours/behaviour_main_player.hpp"
#include "support/game/run_world.hpp"

namespace {

using namespace game;
constexpr double kFrame = 1.0 / 60;

struct MainPlayerTest : ::testing::Test {
    testing_support::RunWorld world;
    MainPlayer* runner = nullptr;
    std::vector<std::string> signalled;

    void SetUp() override { setupRunner(0); }
    // Call world.cmap->reset() before calling this a second time, because SetUp has already put a
    // runner on the map. Lanes lie at x -100, 0 and 100, and angle pi is the heading a finished
    // lane change comes back to.
    void setupRunner(double x) {
        runner = world.cmap->retrieve<MainPlayer>();
        runner->setup(lib::Json{
            {"x", x}, {"speed", 400}, {"maxSpeed", 550}, {"acceleration", 0.005}, {"angle", std::numbers::pi}});
        G::mainplayer = runner;
        world.cmap->add(*runner);
        // Added anew on each setup. LaneMoves expects one entry per input, so a runner taken after
        // a reset must not bring an earlier listener along.
        runner->signalInput.add([this](game::RunnerCommand t) { signalled.emplace_back(game::runnerCommandName(t)); });
    }
    BehaviourMainPlayer& behaviour() { return *runner->mainBehaviour(); }
    // The lookup result is dereferenced directly, so move has to be a known command name.
    void input(const char* move) { world.input.triggerInput(*game::runnerCommandNamed(move)); }
    // One 60 Hz frame of game time and real time.
    void frame(double seconds = kFrame) {
        // The clock takes milliseconds and the map takes seconds. The clock moves first, so code
        // that reads it during the update sees the time of the new frame.
        world.loop.clock.advance(seconds * 1000);
        world.cmap->update(seconds);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
};

TEST_F(MainPlayerTest, LaneMoves) {
    struct Case {
        const char* name;
        double startX;
        std::vector<const char*> inputs;
        double endX;
    } cases[] = {
        {"left from the middle", 0, {"left"}, -100},
        {"right from the middle", 0, {"right"}, 100},
        {"left on the left lane", -100, {"left"}, -100},
        {"right on the right lane", 100, {"right"}, 100},
        {"two rights from the left", -100, {"right", "right"}, 100},
        {"three rights stop at the edge", -100, {"right", "right", "right"}, 100},
        {"right then left", 0, {"right", "left"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.cmap->reset();
        setupRunner(c.startX);
        signalled.clear();
        for (const char* in : c.inputs) {
            input(in);
            // Two frames are far shorter than a turn, so the next input arrives while the runner
            // is still between lanes.
            frames(2);
        }
        // One second outlasts even a lengthened two-lane turn of 0.6 s, so position and angle have
        // settled.
        frames(60);
        EXPECT_DOUBLE_EQ(runner->x, c.endX);
        EXPECT_DOUBLE_EQ(runner->angle, std::numbers::pi);
        EXPECT_EQ(signalled.size(), c.inputs.size());  // dispatched even when nothing changed
    }
}

TEST_F(MainPlayerTest, SecondRightWithinATurnLengthensItWithoutStopping) {
    world.cmap->reset();
    setupRunner(-100);
    input("right");
    for (int i = 0; i < 6; ++i) frame();  // 0.1 s
    // The figures fit a cosine ease: a third of the way through a 0.3 s turn, (1 - cos(pi/3)) / 2
    // = 0.25 of the lane is covered, which leads from -1 to -0.75.
    EXPECT_NEAR(runner->x / 100, -0.75, 1e-9);
    input("right");
    EXPECT_NEAR(behaviour().turnTime(), 0.6, 1e-12);
    // The longer turn is entered at the point that matches the current position. From -1 to 1,
    // -0.75 is 0.125 of the way, which the ease reaches after 0.23 of the time, leaving 0.77 * 0.6
    // = 0.462 s.
    EXPECT_NEAR(behaviour().turnRemainingTime(), 0.462, 0.001);
    double lastX = runner->x;
    bool monotonic = true;
    // 30 frames are 0.5 s, just more than the 0.462 s that remain.
    for (int i = 0; i < 30; ++i) {
        frame();
        monotonic = monotonic && runner->x >= lastX;
        lastX = runner->x;
    }
    EXPECT_TRUE(monotonic);
    EXPECT_DOUBLE_EQ(runner->x, 100);
}

TEST_F(MainPlayerTest, ReversalStartsANewTurnFromWhereTheRunnerIs) {
    input("right");
    frames(6);
    const double position = runner->x / 100;
    input("left");
    EXPECT_NEAR(behaviour().turnTime(), 0.3, 1e-12);
    EXPECT_NEAR(behaviour().turnRemainingTime(), 0.3, 1e-12);
    frame();
    EXPECT_LT(runner->x / 100, position);
}

TEST_F(MainPlayerTest, PlainJumpPeaksAt77AndLandsAfter076Seconds) {
    input("up");
    EXPECT_TRUE(runner->state().starts_with("jump_"));
    EXPECT_NE(runner->state(), "jump_salto");  // the first jump of a run is plain
    double peak = 0;
    int airFrames = 0;
    // The runner starts at y 0, so the height can only be tested after a first frame. The limit of
    // 200 ends the loop if it never lands.
    do {
        frame();
        peak = std::max(peak, runner->y);
        ++airFrames;
    } while (runner->y > 0 && airFrames < 200);
    // About 77 in continuous motion; stepping at 60 Hz moves with the last frame's speed.
    EXPECT_NEAR(peak, 77, 4.5);
    EXPECT_NEAR(airFrames * kFrame, 0.756, 0.03);
}

TEST_F(MainPlayerTest, JumpSoonAfterLandingIsASalto) {
    // The waits that follow cover take-off, touchdown and the landing animation, so the second
    // jump starts from plain running.
    input("up");
    while (runner->y == 0) frame();
    while (runner->y > 0) frame();
    while (runner->state() != "run_loop") frame();
    ASSERT_LT(behaviour().lastJumpTime(), 1);
    input("up");
    EXPECT_EQ(runner->state(), "jump_salto");
}

TEST_F(MainPlayerTest, UpInTheAirIsKeptAndReplayedOnLandingWithin250Ms) {
    input("up");
    frames(5);
    signalled.clear();
    // Five frames into a flight of about 0.76 s, some 0.67 s remain, well past the 250 ms for
    // which a kept input stays valid.
    input("up");  // in the air: kept
    EXPECT_TRUE(behaviour().hasPendingInput());
    int safety = 0;
    while ((runner->y > 0 || runner->state() != "run_loop") && safety++ < 200) frame();
    // Landed long after the input came: dropped.
    frame();
    EXPECT_FALSE(behaviour().hasPendingInput());
    EXPECT_EQ(runner->y, 0);
}

TEST_F(MainPlayerTest, UpKeptShortlyBeforeLandingIsPerformedAsASalto) {
    input("up");
    frames(36);  // 0.6 s: falling, about 0.15 s from the ground
    ASSERT_GT(runner->y, 0);
    input("up");
    ASSERT_TRUE(behaviour().hasPendingInput());
    int safety = 0;
    while (runner->state() != "jump_salto" && safety++ < 60) frame();
    EXPECT_EQ(runner->state(), "jump_salto");
    // Upward speed proves that a new jump began and not just its animation.
    EXPECT_GT(runner->verticalSpeed, 0);
}

TEST_F(MainPlayerTest, KeptDownDuringASlideIsDroppedWhenTooOld) {
    input("down");  // sliding on the ground
    ASSERT_EQ(runner->state(), "tacle");
    input("down");  // already sliding: kept
    EXPECT_TRUE(behaviour().hasPendingInput());
    while (runner->state() == "tacle") frame();
    EXPECT_EQ(runner->state(), "run_loop");
    // The slide lasts 0.8 s: the kept input is too old and dropped.
    frame();
    EXPECT_FALSE(behaviour().hasPendingInput());
    EXPECT_EQ(runner->state(), "run_loop");
}

TEST_F(MainPlayerTest, UpFromASlideRisesAtOnceThroughTheSlidesEnd) {
    input("down");
    frames(3);
    input("up");
    // The end of the slide is still playing while the runner already rises, so the state name
    // alone does not reveal the jump. The next animation waits in the queue.
    EXPECT_EQ(runner->state(), "tacle_end");
    EXPECT_GT(runner->verticalSpeed, 0);
    EXPECT_EQ(runner->animator().queueLength(), 1u);
}

TEST_F(MainPlayerTest, DownInMidAirDivesIntoASlide) {
    input("up");
    frames(10);
    ASSERT_GT(runner->y, 0);
    input("down");
    EXPECT_EQ(runner->state(), "tacle");
    // The dive speed is 0.7 times the plain launch speed: 408 * 0.7 = 285.6, downwards.
    EXPECT_DOUBLE_EQ(runner->verticalSpeed, -285.6);
}

TEST_F(MainPlayerTest, BootsJumpHigherAndRunFaster) {
    runner->enablePowerup(Powerup::BOOTS);
    const double z0 = runner->z;
    frame();
    EXPECT_NEAR(runner->z - z0, runner->speed * 1.05 * kFrame, 1);
    input("up");
    EXPECT_TRUE(behaviour().highJump());
    EXPECT_DOUBLE_EQ(runner->verticalSpeed, 408 * 1.3);
    double peak = 0;
    while (runner->verticalSpeed != 0 || runner->y != 0) {
        frame();
        peak = std::max(peak, runner->y);
    }
    // At unchanged gravity, 1.3 times the launch speed would reach about 77 * 1.69 = 130. A peak
    // near 100 means the pull is stronger during a high jump too.
    EXPECT_NEAR(peak, 100, 5);
    EXPECT_FALSE(behaviour().highJump());
}

TEST_F(MainPlayerTest, InputFilterRefusesWithoutATrace) {
    runner->tutoWantedInput = game::RunnerCommand::None;
    input("left");
    input("up");
    // A refused input does not even reach the signal, unlike an accepted one that has no effect,
    // such as left on the left lane.
    EXPECT_TRUE(signalled.empty());
    EXPECT_EQ(behaviour().lane(), 0);
    runner->tutoWantedInput = game::RunnerCommand::Up;
    input("left");
    input("up");
    EXPECT_EQ(signalled, (std::vector<std::string>{"up"}));
}

TEST_F(MainPlayerTest, ScoreAndTokensNeverHoldFractions) {
    runner->addCoin(3);
    EXPECT_EQ(runner->coins, 3u);
    EXPECT_EQ(runner->score, 30u);
    // One distance point at multiplier 1.5 adds 1.
    struct Case {
        double multiplier;
        std::int32_t points;
        // The product is cut to whole points: 3 points at 1.5 make 4.5 and add 4.
        std::uint32_t added;
    } cases[] = {{1, 1, 1}, {1.5, 1, 1}, {1.5, 3, 4}, {2.0, 7, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        world.cmap->reset();
        setupRunner(0);
        // Run far enough for the multiplier: 0.1 every 2000 units.
        while (runner->scoreMultiplier() < c.multiplier) frame(0.1);
        // Running up to the multiplier has already earned distance points.
        runner->score = 0;
        runner->addPoints(c.points);
        EXPECT_EQ(runner->score, c.added);
    }
}

TEST_F(MainPlayerTest, DistancePointsAndMultiplier) {
    runner->z = 0;
    // With speed equal to its maximum, acceleration cannot alter the distance: 61 frames cover
    // about 508 units, at 50 units a point.
    runner->speed = runner->maxSpeed = 500;
    frames(61);  // just over 500 units: 10 points
    EXPECT_EQ(runner->score, 10u);
    EXPECT_NEAR(runner->rawScoreMultiplier(), 1 + runner->z * 0.00005, 1e-9);
    // The raw value is about 1.025 here, but the multiplier used for scoring moves in steps of
    // 0.1.
    EXPECT_DOUBLE_EQ(runner->scoreMultiplier(), 1.0);
    runner->enablePowerup(Powerup::BONUS);
    EXPECT_DOUBLE_EQ(runner->scoreMultiplier(), 2.0);
}

TEST_F(MainPlayerTest, FallResetsPowerupsAndLiesStillUntilGettingUp) {
    runner->enablePowerup(Powerup::MAGNET);
    runner->verticalSpeed = 100;
    runner->die(2);
    EXPECT_TRUE(runner->isDead);
    EXPECT_FALSE(runner->hasPowerup(Powerup::MAGNET));
    EXPECT_EQ(runner->verticalSpeed, 0);
    EXPECT_EQ(runner->state(), "fail_2_begin");
    const double z0 = runner->z;
    frame();
    EXPECT_LT(runner->z, z0);  // thrown back
    while (runner->state() != "fail_2_loop") frame();
    const double lying = runner->z, speed = runner->speed;
    frames(30);
    EXPECT_DOUBLE_EQ(runner->z, lying);
    EXPECT_DOUBLE_EQ(runner->speed, speed);
    input("up");
    EXPECT_EQ(runner->state(), "fail_2_loop");  // input off

    runner->getUp();
    EXPECT_FALSE(runner->isDead);
    EXPECT_TRUE(runner->hasPowerup(Powerup::INVINCIBILITY));
    EXPECT_NEAR(runner->powerups.at(Powerup::INVINCIBILITY).activeTime, 2, 1e-12);
    EXPECT_EQ(runner->state(), "fail_2_end");
    while (runner->state() == "fail_2_end") frame();
    EXPECT_EQ(runner->state(), "run_loop");
    // Getting up has to take less than the 2 s of invincibility, or this fall would count.
    runner->die(3);
    EXPECT_FALSE(runner->isDead);  // still invincible
}

TEST_F(MainPlayerTest, SlideWhileGettingUpRunsOnAfterwards) {
    runner->die(2);
    while (runner->state() != "fail_2_loop") frame();
    runner->getUp();
    frames(5);
    input("down");
    ASSERT_EQ(runner->state(), "tacle");
    while (runner->state() == "tacle") frame();
    frame();
    EXPECT_EQ(runner->state(), "run_loop");
    const double z0 = runner->z;
    frames(10);
    // Ten frames at speed 400 cover about 67 units, so passing 50 shows that the run has really
    // resumed after the interrupted getting up.
    EXPECT_GT(runner->z, z0 + 50);
}

TEST_F(MainPlayerTest, TrippedFallSkidsForwardToAStop) {
    runner->die(3);
    EXPECT_EQ(runner->state(), "fail_3_begin");
    const double z0 = runner->z;
    frame();
    // Fall 3 carries the runner onward, where fall 2 throws it back.
    EXPECT_GT(runner->z, z0);
}

TEST_F(MainPlayerTest, BootsMeshesFollowTheBoots) {
    struct Recorder : ElementView {
        std::vector<std::vector<std::string>> shown;
        void showComponents(const std::vector<std::string>& names) override { shown.push_back(names); }
    } view;
    runner->view = &view;
    runner->enablePowerup(Powerup::BOOTS);
    // 100 s outlasts the boots, so they end here and the second call is recorded, with a minus
    // before each mesh to hide.
    runner->powerups.at(Powerup::BOOTS).update(100);
    ASSERT_EQ(view.shown.size(), 2u);
    EXPECT_EQ(view.shown[0], (std::vector<std::string>{"Shoes_Left", "Shoes_Right"}));
    EXPECT_EQ(view.shown[1], (std::vector<std::string>{"-Shoes_Left", "-Shoes_Right"}));
    // The recorder lives on this test's stack, so the runner must get its own view back before the
    // recorder is destroyed.
    runner->view = world.cmap->getView(*runner);
}

TEST_F(MainPlayerTest, StrideSpeedFollowsTheRunningSpeed) {
    frame();
    // At speed 400 the stride plays at 1.3; a slide plays at the plain rate of 1.
    EXPECT_NEAR(runner->animator().frameSpeed(), runner->speed / 400 + 0.3, 1e-12);
    input("down");
    frame();
    EXPECT_EQ(runner->animator().frameSpeed(), 1);
}

}
