/*
 * Plays named frame ranges, given as first frame, last frame and speed, by advancing game time in
 * seconds. The position moves by seconds times 60, times the range's speed, times the speed passed
 * to the call. A round is last minus first frames long, so run_loop from 722 to 769 takes 47. Each
 * advance reports completed rounds, the end of a single play and the start of a queued range.
 */
#include "platform/scene/frame_range_player.hpp"

#include <gtest/gtest.h>

namespace platform::scene {
namespace {

constexpr double kTick = 1.0 / 60.0;  // one frame of game time

FrameRangePlayer footballer() {
    FrameRangePlayer p;
    p.addRange("run_loop", {722, 769, 1});
    p.addRange("jump_1", {471, 498, 0.6});
    p.addRange("idle_loop", {236, 266, 0.5});
    p.addRange("stretcher_bottom_back", {694, 694, 0.5});
    return p;
}

TEST(FrameRangePlayer, LoopWrapsToItsFirstFrame) {
    auto p = footballer();
    ASSERT_TRUE(p.playNow("run_loop", true));
    EXPECT_EQ(p.frame(), 722);
    auto step = p.advance(46 * kTick);
    EXPECT_NEAR(p.frame(), 768, 1e-9);
    EXPECT_EQ(step.completions, 0u);
    // 768 plus 2 is 770, one past the last frame 769; less the 47 of a round that is 723, with one
    // completion.
    step = p.advance(2 * kTick);
    EXPECT_NEAR(p.frame(), 723, 1e-9);
    EXPECT_EQ(step.completions, 1u);
    EXPECT_TRUE(p.playing());
    step = p.advance(47 * 3 * kTick);  // a long hitch: three rounds at once
    EXPECT_EQ(step.completions, 3u);
    EXPECT_NEAR(p.frame(), 723, 1e-6);
}

TEST(FrameRangePlayer, OnceStopsOnItsLastFrame) {
    auto p = footballer();
    p.playNow("jump_1");
    // 27 frames at 0.6 speed take 45 frames of game time.
    auto step = p.advance(44 * kTick);
    EXPECT_FALSE(step.ended);
    // 44 ticks at 0.6 are 26.4 of the 27 frames, just short of the end; the next tick reaches 27.
    EXPECT_NEAR(p.progress(), 44 * 0.6 / 27, 1e-9);
    step = p.advance(kTick);
    EXPECT_TRUE(step.ended);
    EXPECT_EQ(p.frame(), 498);
    EXPECT_FALSE(p.playing());
    EXPECT_DOUBLE_EQ(p.progress(), 1);
    step = p.advance(kTick);
    EXPECT_FALSE(step.ended);  // ends once
    EXPECT_EQ(p.currentName(), "jump_1");
}

TEST(FrameRangePlayer, SpeedScalesGameTimeAndZeroHolds) {
    struct Case {
        const char* name;
        double speed;
        double frame;
    } cases[] = {{"normal", 1, 236 + 15}, {"shot at goal", 0.6, 236 + 9}, {"paused", 0, 236}, {"double", 2, 236}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = footballer();
        p.playNow("idle_loop", true);
        // 30 ticks at 0.5 are 15 frames before c.speed. At 0.6 that gives 9; at 2 it gives 30,
        // exactly one round from 236 to 266, so the loop is back on 236.
        p.advance(30 * kTick, c.speed);  // half a game second at range speed 0.5
        EXPECT_NEAR(p.frame(), c.frame, 1e-6);
    }
}

TEST(FrameRangePlayer, QueuedRangeStartsWhenTheCurrentCompletes) {
    auto p = footballer();
    p.playNow("run_loop", true);
    p.playAfter("jump_1");
    EXPECT_EQ(p.queued(), 1u);
    p.advance(40 * kTick);
    EXPECT_EQ(p.currentName(), "run_loop");
    // 50 frames in total pass the 47 of the round. The 3 left over are not carried into the jump,
    // which starts on its first frame, 471.
    auto step = p.advance(10 * kTick);  // the loop comes round
    EXPECT_TRUE(step.startedQueued);
    EXPECT_EQ(p.currentName(), "jump_1");
    EXPECT_EQ(p.frame(), 471);
    EXPECT_FALSE(p.looping());
    EXPECT_EQ(p.queued(), 0u);
}

TEST(FrameRangePlayer, PlayNowClearsTheQueueAndAfterStartsAtOnceWhenIdle) {
    auto p = footballer();
    p.playAfter("idle_loop", true);  // nothing plays: starts now
    EXPECT_EQ(p.currentName(), "idle_loop");
    p.playAfter("jump_1");
    p.playNow("run_loop", true);
    EXPECT_EQ(p.queued(), 0u);

    p.playNow("jump_1");
    // One second is 36 frames at speed 0.6, more than the 27 of the jump, so it has ended.
    p.advance(1.0);
    EXPECT_FALSE(p.playing());
    p.playAfter("run_loop", true);  // the jump is over: starts now
    EXPECT_EQ(p.currentName(), "run_loop");
}

TEST(FrameRangePlayer, UnknownNamesAndSingleFrames) {
    auto p = footballer();
    p.playNow("run_loop", true);
    // An unknown name does not leave the old range running: the player ends up with no range.
    EXPECT_FALSE(p.playNow("no_such_range"));
    EXPECT_FALSE(p.hasRange());
    EXPECT_EQ(p.advance(kTick).completions, 0u);

    p.playNow("stretcher_bottom_back", true);
    // First and last frame are equal, so a round has no length. A looping advance counts as one
    // completion, and progress stays 0 instead of dividing by zero.
    EXPECT_EQ(p.advance(kTick).completions, 1u);
    EXPECT_EQ(p.frame(), 694);
    EXPECT_EQ(p.progress(), 0);

    p.stop();
    EXPECT_EQ(p.frame(), 0);
    EXPECT_FALSE(p.hasRange());
    EXPECT_EQ(p.currentName(), "");
}

}
}
