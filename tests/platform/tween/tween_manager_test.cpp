/*
 * Exercises the manager's whole range: to and from tweens, delays, repeats, pausing, killing,
 * delayed calls and following an event loop. Most tests feed seconds straight to advance, so no
 * real time passes, and then read the target bag. numAnimations shows whether a finished or killed
 * animation has left the manager. Several tests change the manager from inside its own callbacks,
 * which is where the order of steps matters most.
 */
#include "platform/tween/tween_manager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/tween/test_target.hpp"
#include "support/manual_loop.hpp"

using platform::Ease;
using platform::TweenManager;
using platform::TweenOptions;
using testing_support::PropertyBag;

namespace {

PropertyBag bag(double alpha = 0) {
    PropertyBag b;
    b.values = {{"alpha", alpha}, {"x", 0}};
    return b;
}

}

TEST(TweenManager, ToTweenTakesItsStartWhenItStartsAndEndsExactly) {
    TweenManager tweens;
    auto target = bag(0);
    bool done = false;
    tweens.to(&target, 1.0, {{"alpha", 1.0}}, {.ease = Ease::Linear, .onComplete = [&] { done = true; }});
    target.values["alpha"] = 0.5;  // moved before the first frame: the tween starts from here
    tweens.advance(0.5);
    // Half way from 0.5 to 1.0; a start recorded when the tween was made (0) would give 0.5 here.
    EXPECT_DOUBLE_EQ(target["alpha"], 0.75);
    EXPECT_FALSE(done);
    tweens.advance(0.6);
    // The two advances add up to 1.1 s, so this also shows that running past the end does not
    // overshoot the value.
    EXPECT_DOUBLE_EQ(target["alpha"], 1.0);
    EXPECT_TRUE(done);
    EXPECT_EQ(tweens.numAnimations(), 0u);
}

TEST(TweenManager, DelayHoldsTheTargetUntilItPasses) {
    TweenManager tweens;
    auto target = bag(1);
    tweens.to(&target, 0.5, {{"alpha", 0.0}}, {.ease = Ease::Linear, .delaySeconds = 1.0});
    tweens.advance(0.9);
    EXPECT_DOUBLE_EQ(target["alpha"], 1.0);
    tweens.advance(0.35);
    // 0.9 + 0.35 is 0.25 s past the delay, half of the 0.5 s tween. The part of an advance left
    // over after the delay counts towards the tween.
    EXPECT_DOUBLE_EQ(target["alpha"], 0.5);
}

TEST(TweenManager, DefaultEaseIsQuadOut) {
    TweenManager tweens;
    auto target = bag(0);
    auto tween = tweens.to(&target, 1.0, {{"alpha", 1.0}});
    EXPECT_EQ(tween->ease(), Ease::QuadOut);
    tweens.advance(0.5);
    // Quad out at half time: 1 - 0.5 * 0.5 = 0.75, where linear would give 0.5.
    EXPECT_DOUBLE_EQ(target["alpha"], 0.75);
}

TEST(TweenManager, RepeatWithYoyoRunsBackAndForth) {
    TweenManager tweens;
    auto target = bag(0);
    tweens.to(&target, 1.0, {{"x", 10.0}}, {.ease = Ease::Linear, .repeat = -1, .yoyo = true});
    struct Step {
        double advance;
        double x;
    };
    // The running times are 0.5, 1.0, 1.25, 2.0 and 2.5 s: up to 10 in the first pass, back to 0
    // in the second, and half way up again in the third.
    const Step steps[] = {{0.5, 5}, {0.5, 10}, {0.25, 7.5}, {0.75, 0}, {0.5, 5}};
    for (const auto& s : steps) {
        tweens.advance(s.advance);
        EXPECT_NEAR(target["x"], s.x, 1e-9);
    }
    // A repeat of -1 has no last pass, so the manager still holds the tween.
    EXPECT_EQ(tweens.numAnimations(), 1u);
}

TEST(TweenManager, FiniteRepeatEndsOnTheLastPassValue) {
    TweenManager tweens;
    auto target = bag(0);
    int completions = 0;
    tweens.to(&target, 1.0, {{"x", 10.0}},
              {.ease = Ease::Linear, .repeat = 1, .yoyo = true, .onComplete = [&] { ++completions; }});
    tweens.advance(1.5);
    // A repeat of 1 means one extra pass, two in all. At 1.5 s the second is half way back from
    // 10.
    EXPECT_DOUBLE_EQ(target["x"], 5);
    tweens.advance(5);
    EXPECT_DOUBLE_EQ(target["x"], 0);  // the second pass ran backwards
    // The completion callback fires once for the whole run, not once per pass.
    EXPECT_EQ(completions, 1);
}

TEST(TweenManager, PausedTweenWaitsAndRestartTakesFreshStartsAfterInvalidate) {
    TweenManager tweens;
    auto target = bag(0);
    auto tween = tweens.to(&target, 1.0, {{"alpha", 1.0}}, {.ease = Ease::Linear, .paused = true});
    tweens.advance(2);
    EXPECT_DOUBLE_EQ(target["alpha"], 0);
    tween->resume();
    tweens.advance(0.5);
    EXPECT_DOUBLE_EQ(target["alpha"], 0.5);
    tween->pause();
    tweens.advance(1);
    EXPECT_DOUBLE_EQ(target["alpha"], 0.5);
    // A paused tween counts as not active although it can still be resumed.
    EXPECT_FALSE(tween->isActive());
    tweens.advance(0);
    tween->resume();
    tweens.advance(1);
    // 0.5 s had run before the pause, so this 1 s is more than enough; the time spent paused was
    // not counted.
    EXPECT_TRUE(tween->isComplete());

    target.values["alpha"] = 0.6;
    // Drops the recorded start of 0, so that the restart takes the current 0.6. Without it the
    // restart would put alpha back to 0.
    tween->invalidate();
    tween->restart();
    EXPECT_DOUBLE_EQ(target["alpha"], 0.6);
    tweens.advance(0.5);
    // Half way from 0.6 to 1.0: 0.6 + 0.4 * 0.5 = 0.8.
    EXPECT_DOUBLE_EQ(target["alpha"], 0.8);
}

TEST(TweenManager, FromTweenShowsItsStartAtOnce) {
    TweenManager tweens;
    auto target = bag(1);
    tweens.from(&target, 1.0, {{"alpha", 0.0}}, {.ease = Ease::Linear, .delaySeconds = 1});
    // The from value is written when the tween is made, even with a delay pending; otherwise the
    // target would show 1 until the delay had passed.
    EXPECT_DOUBLE_EQ(target["alpha"], 0);
    tweens.advance(1.5);
    // The end is the value the target had beforehand, 1. At 1.5 s the tween is 0.5 s past its
    // delay, so half way from 0 to 1.
    EXPECT_DOUBLE_EQ(target["alpha"], 0.5);
}

TEST(TweenManager, KillTweensOfStopsOnlyThatTarget) {
    TweenManager tweens;
    auto a = bag(0);
    auto b = bag(0);
    tweens.to(&a, 1.0, {{"alpha", 1.0}}, {.ease = Ease::Linear});
    tweens.to(&b, 1.0, {{"alpha", 1.0}}, {.ease = Ease::Linear});
    tweens.advance(0.5);
    EXPECT_TRUE(tweens.isTweening(a));
    tweens.killTweensOf(a);
    EXPECT_FALSE(tweens.isTweening(a));
    tweens.advance(0.25);
    EXPECT_DOUBLE_EQ(a["alpha"], 0.5);
    EXPECT_DOUBLE_EQ(b["alpha"], 0.75);
}

TEST(TweenManager, TargetDestroyedMidTweenEndsItSilently) {
    TweenManager tweens;
    auto target = std::make_unique<PropertyBag>(bag(0));
    bool completed = false;
    tweens.to(target.get(), 1.0, {{"alpha", 1.0}}, {.onComplete = [&] { completed = true; }});
    tweens.advance(0.2);
    target.reset();
    // Long enough to complete the tween had its target lived. Instead it must be dropped without a
    // write to the dead target and without onComplete.
    tweens.advance(2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.numAnimations(), 0u);
}

TEST(TweenManager, DelayedCallRunsOnceAfterItsDelay) {
    TweenManager tweens;
    int calls = 0;
    auto call = tweens.delayedCall(0.2, [&] { ++calls; });
    tweens.advance(0.1);
    EXPECT_EQ(calls, 0);
    tweens.advance(0.1);
    // The call is already due after 0.1 + 0.1; the extra second shows that it does not fire again.
    tweens.advance(1);
    EXPECT_EQ(calls, 1);

    auto cancelled = tweens.delayedCall(0.2, [&] { ++calls; });
    cancelled->kill();
    tweens.advance(1);
    EXPECT_EQ(calls, 1);
}

TEST(TweenManager, CallbacksMayAddAndKillDuringTheAdvance) {
    TweenManager tweens;
    auto a = bag(0);
    auto b = bag(0);
    // Declared ahead so the first tween's onUpdate can capture it by reference. It is assigned
    // further down and must be set before the first advance, or the callback would call through
    // null.
    std::shared_ptr<platform::Tween> victim;
    std::vector<int> order;
    tweens.to(&a, 0.5, {{"x", 1.0}},
              {.onUpdate =
                   [&] {
                       victim->kill();  // a later tween in the same advance
                       order.push_back(1);
                   },
               .onComplete =
                   [&] {
                       // A follow-up made inside the callback starts moving on the next advance.
                       tweens.to(&a, 1.0, {{"x", 3.0}}, {.ease = Ease::Linear});
                       tweens.killTweensOf(b);
                       order.push_back(2);
                   }});
    victim = tweens.to(&b, 1.0, {{"x", 1.0}}, {.onUpdate = [&] { order.push_back(9); }});
    tweens.advance(1.0);
    // There is no 9 because the victim was killed before its turn came, and onUpdate runs ahead of
    // onComplete in the final step.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The advance ran 0.5 s past the first tween's end, but that rest is not passed on to the
    // follow-up, so x stays at 1.
    EXPECT_DOUBLE_EQ(a["x"], 1.0);
    EXPECT_DOUBLE_EQ(b["x"], 0.0);
    tweens.advance(0.5);
    // The follow-up starts from 1 and is half way to 3.
    EXPECT_DOUBLE_EQ(a["x"], 2.0);
    EXPECT_EQ(tweens.numAnimations(), 1u);
}

TEST(TweenManager, KillAllStopsEverything) {
    TweenManager tweens;
    auto a = bag(0);
    int calls = 0;
    tweens.to(&a, 1.0, {{"x", 1.0}});
    tweens.delayedCall(0.5, [&] { ++calls; });
    tweens.killAll();
    tweens.advance(1);
    EXPECT_EQ(calls, 0);
    // Killing leaves the target where it was; it does not jump to the end value.
    EXPECT_DOUBLE_EQ(a["x"], 0);
}

TEST(TweenManager, FollowsTheLoopFramesOnItsClock) {
    testing_support::ManualLoop loop;
    TweenManager tweens;
    tweens.attach(loop.loop);
    auto target = bag(0);
    tweens.to(&target, 1.0, {{"x", 100.0}}, {.ease = Ease::Linear});
    // The clock counts milliseconds while tween durations are in seconds, so 500 here is half of
    // the 1.0 s tween.
    auto frameAfter = [&](double ms) {
        loop.clock.advance(ms);
        loop.loop.runTurn();
    };
    frameAfter(0);  // first frame: the reference time
    frameAfter(500);
    EXPECT_DOUBLE_EQ(target["x"], 50);
    frameAfter(600);
    EXPECT_DOUBLE_EQ(target["x"], 100);
    tweens.detach();
}

TEST(TweenManager, ATweenRestartedFromItsOwnCompletionRunsAgain) {
    TweenManager tweens;
    auto target = bag(0);
    int runs = 0;
    std::shared_ptr<platform::Tween> pulse;
    pulse = tweens.to(&target, 1.0, {{"x", 1.0}}, {.ease = Ease::Linear, .onComplete = [&] {
                                                       // The counter limits this to one restart; without it
                                                       // each completion would start another run.
                                                       if (++runs < 2) pulse->restart();
                                                   }});
    tweens.advance(1.0);
    EXPECT_EQ(runs, 1);
    // The restart happens inside the completion, so the manager must not remove the tween
    // afterwards as finished.
    EXPECT_EQ(tweens.numAnimations(), 1u);
    tweens.advance(0.5);
    EXPECT_DOUBLE_EQ(target["x"], 0.5);  // back to its recorded start (0), then half way
    tweens.advance(0.5);
    EXPECT_EQ(runs, 2);
    pulse->onComplete = nullptr;  // the callback holds the tween: let it go
}

TEST(TweenManager, TimelineKilledByItsOwnChildStopsAtOnce) {
    TweenManager tweens;
    auto a = bag(0);
    auto b = bag(0);
    auto timeline = tweens.timeline();
    // Placed at 0.5 like b's tween but added first, so it runs ahead of b. Without the kill, b
    // would stand at 0.25 after the 0.75 s advance.
    timeline->addCallback([&] { timeline->kill(); }, 0.5);
    timeline->add(platform::Tween::to(&b, 1.0, {{"x", 1.0}}, {.ease = Ease::Linear}), 0.5);
    timeline->add(platform::Tween::to(&a, 1.0, {{"x", 1.0}}, {.ease = Ease::Linear}), 0);
    tweens.advance(0.75);
    EXPECT_DOUBLE_EQ(b["x"], 0);  // after the callback in the same pass: not moved
    tweens.advance(1);
    EXPECT_EQ(tweens.numAnimations(), 0u);
    timeline.reset();
}
