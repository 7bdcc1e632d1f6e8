/*
 * Checks a text timer that counts on stage frames and a scale animation that runs on tweens. Time
 * moves only when a test advances it, so values can be compared exactly. The timer starts counting
 * once it has seen its field arrive on the stage, which makes the order of construction and
 * addChild matter. The animation test skips stage frames and advances the tween manager directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "lib/widgets/animations/cycled_animation.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/text/timer.hpp"
#include "lib/widgets/widget_fixtures.hpp"

using namespace lib;

namespace {
// The stage owns the field after addChild, so the raw pointer is good only while the field lives;
// a test that removes it must keep the returned owner.
struct TimerWorld : testing_support::WidgetWorld {
    Text* field;
    std::unique_ptr<Timer> timer;
    explicit TimerWorld(std::optional<std::string> finalText = std::nullopt) {
        auto owned = std::make_unique<Text>(fonts, 100, 20);
        field = owned.get();
        timer = std::make_unique<Timer>(*field, finalText);
        stage.addChild(std::move(owned));  // arrives after the timer listens: it counts
    }
};
}

TEST(Timer, CountsDownOnFramesAndCompletesExactly) {
    TimerWorld w(":(");
    int updates = 0, completes = 0;
    w.timer->signalUpdate.add([&] { ++updates; });
    w.timer->signalComplete.add([&] {
        ++completes;
        EXPECT_EQ(updates, 4) << "signalUpdate comes first on the last frame";
    });
    w.timer->setTime(60000);
    EXPECT_EQ(w.field->text(), "01:00");
    EXPECT_DOUBLE_EQ(w.timer->progress(), -1);
    w.frames(3, 0.5);
    EXPECT_DOUBLE_EQ(w.timer->ms(), 58500);
    EXPECT_EQ(w.field->text(), "00:58");
    // 58.5 s are left and this frame brings 59, so the time has to stop at 0 rather than go
    // negative.
    w.frame(59);
    EXPECT_EQ(w.timer->ms(), 0);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(w.field->text(), ":(");
    EXPECT_DOUBLE_EQ(w.timer->progress(), 0);
    w.frames(3);
    EXPECT_EQ(updates, 4);
}

TEST(Timer, ProgressIsNeverNaN) {
    TimerWorld w;
    w.timer->setTime(0);
    EXPECT_FALSE(std::isnan(w.timer->progress()));
    // Start and end are both 0 here, where a plain ratio would be 0 / 0.
    EXPECT_EQ(w.timer->progress(), 0);
    w.frames(3);
    EXPECT_EQ(w.field->text(), "00:00");
}

TEST(Timer, CountsUpPausesAndStopsOffStage) {
    TimerWorld w;
    int completes = 0;
    w.timer->signalComplete.add([&] { ++completes; });
    w.timer->setTime(0, 5000);
    w.frames(10, 0.25);
    EXPECT_DOUBLE_EQ(w.timer->progress(), 0.5);
    w.timer->pause();
    w.frames(10, 0.25);
    EXPECT_DOUBLE_EQ(w.timer->ms(), 2500);
    w.timer->unpause();
    auto off = w.stage.removeChild(w.field);
    w.frames(10, 0.25);
    EXPECT_DOUBLE_EQ(w.timer->ms(), 2500) << "off the stage no frame counts";
    w.stage.addChild(std::move(off));
    // 2500 ms plus 10 × 250 ms lands exactly on the 5000 ms end.
    w.frames(10, 0.25);
    EXPECT_EQ(completes, 1);
    w.timer->dispose();
    // A disposed timer still stores a new time, but the ten frames after it no longer change it.
    w.timer->setTime(1000);
    w.frames(10);
    EXPECT_EQ(w.timer->ms(), 1000);
}

TEST(Timer, AFieldAlreadyOnStageWaitsForItsReturn) {
    testing_support::WidgetWorld w;
    auto* field = w.stage.addChild(std::make_unique<Text>(w.fonts, 100, 20));
    Timer timer(*field);
    timer.setTime(1000);
    w.frames(3);
    EXPECT_EQ(timer.ms(), 1000);
}

TEST(CycledAnimation, PulsesBackAndForthOnTheTweenClock) {
    testing_support::WidgetWorld w;
    platform::Quad q(10, 10);
    q.setScale(3);
    // Construction replaces the scale of 3 with 1 at once. Each leg lasts 1 s: 1.2 after 1 s, back
    // to 1 after 2 s.
    CycledAnimationScale pulse(w.tweens, &q, 1, 1.2, 1);
    EXPECT_EQ(q.scaleX(), 1);
    EXPECT_TRUE(pulse.playing());
    w.tweens.advance(0.5);
    w.tweens.advance(0.5);
    EXPECT_FLOAT_EQ(q.scaleX(), 1.2f);
    EXPECT_FLOAT_EQ(q.scaleY(), 1.2f);
    w.tweens.advance(1);
    EXPECT_FLOAT_EQ(q.scaleX(), 1);
    w.tweens.advance(0.5);
    pulse.pause();
    float paused = q.scaleX();
    EXPECT_FALSE(pulse.playing());
    w.tweens.advance(0.3);
    EXPECT_EQ(q.scaleX(), paused);
    pulse.play();
    w.tweens.advance(0.1);
    EXPECT_NE(q.scaleX(), paused);
    pulse.stop();
    EXPECT_EQ(q.scaleX(), 1);
    EXPECT_FALSE(pulse.playing());
}
