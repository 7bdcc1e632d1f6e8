/*
 * Drives timelines through a TweenManager by hand-fed advance calls and reads the children's
 * progress from property bags. Child times count from the end of the timeline's own delay. Linear
 * easing makes each expected value plain elapsed time divided by duration.
 */
#include "platform/tween/timeline.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/test_target.hpp"
#include "platform/tween/tween_manager.hpp"

using platform::Ease;
using platform::Timeline;
using platform::Tween;
using platform::TweenManager;
using testing_support::PropertyBag;

namespace {

PropertyBag scaled() {
    PropertyBag b;
    b.values = {{"scale", 0}};
    return b;
}

}

TEST(Timeline, SequencedAndOverlappingChildrenRunAtTheirTimes) {
    TweenManager tweens;
    auto a = scaled();
    auto b = scaled();
    auto c = scaled();
    std::vector<std::string> heard;
    auto timeline = tweens.timeline({.delaySeconds = 0.5, .onComplete = [&] { heard.push_back("done"); }});
    timeline->add(Tween::to(&a, 0.4, {{"scale", 1.0}}, {.ease = Ease::Linear}), 0);
    timeline->append(Tween::to(&b, 0.3, {{"scale", 1.0}}, {.ease = Ease::Linear}));    // at 0.4
    timeline->add(Tween::to(&c, 1.0, {{"scale", 1.0}}, {.ease = Ease::Linear}), 0.2);  // overlaps
    timeline->addCallback([&] { heard.push_back("call"); }, 0.7);
    // The latest end counts: a ends at 0.4, b at 0.4 + 0.3 = 0.7 and c at 0.2 + 1.0 = 1.2. The 0.5
    // delay is not included.
    EXPECT_DOUBLE_EQ(timeline->durationSeconds(), 1.2);

    tweens.advance(0.5);  // the delay
    EXPECT_DOUBLE_EQ(a["scale"], 0);
    tweens.advance(0.3);
    // At 0.3 in, a is at 0.3 / 0.4 = 0.75, c at (0.3 - 0.2) / 1.0 = 0.1, and b waits for 0.4.
    EXPECT_NEAR(a["scale"], 0.75, 1e-9);
    EXPECT_NEAR(c["scale"], 0.1, 1e-9);
    EXPECT_DOUBLE_EQ(b["scale"], 0);
    tweens.advance(0.25);  // 0.55 in
    EXPECT_DOUBLE_EQ(a["scale"], 1);
    // (0.55 - 0.4) / 0.3 = 0.5.
    EXPECT_NEAR(b["scale"], 0.5, 1e-9);
    EXPECT_TRUE(heard.empty());
    tweens.advance(0.2);  // 0.75 in
    EXPECT_EQ(heard, (std::vector<std::string>{"call"}));
    tweens.advance(1.0);
    EXPECT_DOUBLE_EQ(c["scale"], 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"call", "done"}));
}

TEST(Timeline, KillTweensOfReachesChildrenButTheTimelineStillCompletes) {
    TweenManager tweens;
    auto a = scaled();
    bool done = false;
    auto timeline = tweens.timeline({.onComplete = [&] { done = true; }});
    timeline->add(Tween::to(&a, 1.0, {{"scale", 1.0}}, {.ease = Ease::Linear}));
    tweens.advance(0.5);
    tweens.killTweensOf(a);
    tweens.advance(1.0);
    // The killed child keeps the value it had reached; it neither jumps to its end nor holds back
    // the timeline's completion.
    EXPECT_DOUBLE_EQ(a["scale"], 0.5);
    EXPECT_TRUE(done);
}

TEST(Timeline, ATweenOfTheManagerMovedIntoATimelineIsDrivenOnlyOnce) {
    TweenManager tweens;
    auto a = scaled();
    auto tween = tweens.to(&a, 1.0, {{"scale", 1.0}}, {.ease = Ease::Linear});
    auto timeline = tweens.timeline();
    timeline->add(tween);
    tweens.advance(0.25);
    // If the manager also went on driving the tween itself, the same advance would count twice and
    // give 0.5.
    EXPECT_DOUBLE_EQ(a["scale"], 0.25);
}

TEST(Timeline, EmptyTimelineCompletesOnTheNextAdvance) {
    TweenManager tweens;
    bool done = false;
    tweens.timeline({.onComplete = [&] { done = true; }});
    EXPECT_FALSE(done);
    tweens.advance(0.016);
    EXPECT_TRUE(done);
}

TEST(Timeline, RestartRunsTheChildrenAgain) {
    TweenManager tweens;
    auto a = scaled();
    int completions = 0;
    auto timeline = tweens.timeline({.onComplete = [&] { ++completions; }});
    timeline->add(Tween::fromTo(&a, 1.0, {{"scale", 0.0}}, {{"scale", 1.0}}, {.ease = Ease::Linear}));
    tweens.advance(2);
    EXPECT_EQ(completions, 1);
    timeline->restart();
    // The restart itself puts the start value back, before any advance.
    EXPECT_DOUBLE_EQ(a["scale"], 0);
    tweens.advance(0.5);
    EXPECT_DOUBLE_EQ(a["scale"], 0.5);
    tweens.advance(1);
    EXPECT_EQ(completions, 2);
}
