/*
 * Drives an Animator with elapsed seconds and checks which animation it is in and at which frame.
 * A range runs at its own speed times 60 frames per second and ends one frame before its last. At
 * that point a loop wraps or gives way to the queue, while a one-shot passes to the next queued
 * entry, to the loop it interrupted, or to no state at all. playNow takes effect at once and
 * empties the queue; playAfter waits for that end.
 */
#include "game/model/animation/animator.hpp"

#include <gtest/gtest.h>

namespace {

using game::AnimationRanges;
using game::Animator;

constexpr double kFrame = 1.0 / 60.0;

// Advances one 60 Hz frame at a time until the state changes or `maxFrames` pass.
int framesUntilChange(Animator& a, int maxFrames = 10000) {
    // A copy to compare with, as advance may replace the state. The count starts at 1, so the
    // result is the number of advances made, including the one that changed it.
    std::string start = a.currentAnimation();
    for (int i = 1; i <= maxFrames; ++i) {
        a.advance(kFrame);
        if (a.currentAnimation() != start) return i;
    }
    return -1;
}

TEST(Animator, RangesAreTheModelsFrames) {
    struct Case {
        const char* name;
        double first, last, speed;
    } cases[] = {
        {"fail_2_begin", 1, 40, 1},
        {"fail_2_loop", 40, 75, 0.5},
        {"tacle", 142, 191, 1},
        {"tacle_end", 173, 191, 1},
        {"jump_1", 471, 498, 0.6},
        {"jump_salto", 370, 413, 0.9},
        {"run_loop", 722, 769, 1},
        {"victory", 719, 845, 1},
        {"victory_shoot", 968, 1118, 1},
        {"goal_fail", 1118, 1227, 1},
        {"stretcher_bottom_back", 694, 694, 0.5},
    };
    // The table's size is checked too, because the cases above sample only some of its ranges.
    EXPECT_EQ(AnimationRanges::player().size(), 31u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* r = AnimationRanges::find(AnimationRanges::player(), c.name);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->first, c.first);
        EXPECT_EQ(r->last, c.last);
        EXPECT_EQ(r->speed, c.speed);
    }
    EXPECT_EQ(AnimationRanges::playerShop().size(), 6u);
    EXPECT_NE(AnimationRanges::find(AnimationRanges::goal(), "goal"), nullptr);
}

TEST(Animator, OneShotEndsOneFrameBeforeItsLastAndLeavesNoState) {
    Animator a;
    a.playNow("jump_1");  // 27 frames at speed 0.6: ends at frame 497, 26 frames in
    EXPECT_EQ(a.currentAnimation(), "jump_1");
    // 26 frames / (0.6 * 60 per second) = 0.722 s = 43.3 ticks
    EXPECT_EQ(framesUntilChange(a), 44);
    EXPECT_EQ(a.currentAnimation(), "");
}

TEST(Animator, OneShotOverALoopResumesTheLoopWithAnEmptyQueue) {
    Animator a;
    a.playNow("run_loop", true);
    a.advance(0.2);
    a.playNow("jump_1");
    // The loop is remembered here while the one-shot plays, and forgotten once it has resumed.
    EXPECT_EQ(a.previousAnimation(), "run_loop");
    framesUntilChange(a);
    EXPECT_EQ(a.currentAnimation(), "run_loop");
    EXPECT_TRUE(a.isLooping());
    EXPECT_EQ(a.queueLength(), 0u);
    EXPECT_EQ(a.previousAnimation(), "");
}

TEST(Animator, QueuedPlayStartsWhenTheLoopNextEndsItsCycle) {
    Animator a;
    a.playNow("wall", true);  // 40 frames at 0.8: a cycle is 0.833 s
    a.advance(0.1);
    a.playAfter("idle_sneeze");
    // The cycle ends at frame 590 (39 frames in): 39 / 48 s after start, 0.7125 s after the wait.
    int frames = framesUntilChange(a);
    // 0.7125 s at 60 ticks per second is 42.75 ticks, so the 43rd is the first to reach the end.
    EXPECT_EQ(frames, 43);
    EXPECT_EQ(a.currentAnimation(), "idle_sneeze");
    // And the wall loop comes back after the sneeze.
    framesUntilChange(a);
    EXPECT_EQ(a.currentAnimation(), "wall");
}

TEST(Animator, LoopKeepsLoopingAndWraps) {
    Animator a;
    a.playNow("run_loop", true);
    for (int i = 0; i < 600; ++i) a.advance(kFrame);
    EXPECT_EQ(a.currentAnimation(), "run_loop");
    // Ten seconds are about 600 frames, a dozen times around the range, and the frame still stays
    // below the last one.
    EXPECT_GE(a.frame(), 722);
    EXPECT_LT(a.frame(), 769);
}

TEST(Animator, FrameAndProgressCountFromTheRangeStart) {
    Animator a;
    a.playNow("tacle");  // 49 frames at speed 1
    a.advance(10.5 / 60);
    // 10.5 frames have passed: the frame number drops the fraction, the progress keeps it.
    EXPECT_EQ(a.currentAnimationFrame(), 10u);
    EXPECT_NEAR(a.currentAnimationProgress(), 10.5 / 49, 1e-9);
    a.setFrameSpeed(2);
    a.advance(1.0 / 60);
    // At frame speed 2 a tick moves 2 frames, from 10.5 to 12.5, which reads as 12.
    EXPECT_EQ(a.currentAnimationFrame(), 12u);
}

TEST(Animator, ZeroElapsedAdvancesNothing) {
    Animator a;
    a.playNow("run_loop", true);
    for (int i = 0; i < 100; ++i) a.advance(0);
    EXPECT_EQ(a.frame(), 722);
}

TEST(Animator, UnknownNameBecomesTheStateButPlaysNothing) {
    Animator a;
    a.playNow("no_such_range");
    EXPECT_EQ(a.currentAnimation(), "no_such_range");
    EXPECT_FALSE(a.isAnimated());
    // The name has no range and so no end to reach; advancing leaves the state as it is.
    for (int i = 0; i < 100; ++i) a.advance(kFrame);
    EXPECT_EQ(a.currentAnimation(), "no_such_range");
}

TEST(Animator, PlayNowClearsTheQueueAndResetClearsEverything) {
    Animator a;
    a.playNow("fail_2_begin");
    a.playAfter("fail_2_loop", true);
    a.playNow("fail_2_end");
    EXPECT_EQ(a.queueLength(), 0u);
    framesUntilChange(a);
    // fail_2_begin was a one-shot, so unlike a loop it is not resumed.
    EXPECT_EQ(a.currentAnimation(), "");
    a.playNow("run_loop", true);
    a.reset();
    EXPECT_EQ(a.currentAnimation(), "");
    EXPECT_EQ(a.frame(), 0);
    EXPECT_FALSE(a.isAnimated());
}

TEST(Animator, QueueOfOneShotsPlaysInOrderThenResumesTheLoop) {
    Animator a(AnimationRanges::playerShop());
    a.playNow("idle_loop", true);
    for (const char* anim : {"juggle_start", "juggle_loop", "juggle_loop", "juggle_end"}) a.playAfter(anim);
    std::vector<std::string> seen;
    for (int i = 0; i < 2000 && seen.size() < 6; ++i) {
        a.advance(kFrame);
        if (seen.empty() || seen.back() != a.currentAnimation()) seen.push_back(a.currentAnimation());
    }
    // juggle_loop twice in a row shows as one entry here.
    std::vector<std::string> expected = {"idle_loop", "juggle_start", "juggle_loop", "juggle_end", "idle_loop"};
    // Cuts off whatever follows the resumed loop; min keeps a list that is too short from being
    // padded, so it still fails on its length.
    seen.resize(std::min(seen.size(), expected.size()));
    EXPECT_EQ(seen, expected);
}

}
