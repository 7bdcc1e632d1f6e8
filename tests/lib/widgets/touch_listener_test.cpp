/*
 * Checks how raw stage touches become down, move, up and click callbacks, how frame callbacks
 * depend on arrival on the stage, and how visibility follows the parent chain. Touches are sent
 * straight to the stage, which finds the object under the point and lets the listener on it or on
 * an ancestor react. Callbacks are recorded by name, so the tests can compare their order as well
 * as their number. Listeners hold no ownership of their target: the stage does, until removeChild
 * hands it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/widgets/display_utils.hpp"
#include "lib/widgets/frame_listener.hpp"
#include "lib/widgets/touch_listener.hpp"
#include "lib/widgets/widget_fixtures.hpp"

using namespace lib;

namespace {
// The callbacks capture this recorder's address, so it must stay in place and outlive every touch
// sent after attach().
struct Recorder {
    std::vector<std::string> calls;
    void attach(TouchListener& l) {
        l.any = [this] { calls.push_back("any"); };
        l.down = [this] { calls.push_back("down"); };
        l.move = [this] { calls.push_back("move"); };
        l.up = [this] { calls.push_back("up"); };
        l.click = [this] { calls.push_back("click"); };
    }
    int count(const std::string& c) const { return static_cast<int>(std::count(calls.begin(), calls.end(), c)); }
};
}

// A touch that strays more than 30 from its start is a drag and gives no click; exactly 30 is
// still a tap. Coming back does not undo a drag: the path to x = 50 and back to 10 ends where it
// began, yet gives no click. The small steps cover 10 + 10 + 10 = 30 and stay within 20 of the
// start, so they click.
TEST(TouchListener, TapOrDragByPathLength) {
    struct Case {
        const char* name;
        std::vector<platform::Point> path;  // after the start at (10, 10)
        bool click;
    };
    const Case cases[] = {
        {"still", {}, true},
        {"exactly 30", {{40, 10}}, true},
        {"30.5", {{40.5f, 10}}, false},
        {"away 40 and back", {{50, 10}, {10, 10}}, false},
        {"many small steps within 30", {{20, 10}, {30, 10}, {20, 10}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::WidgetWorld world;
        auto* target = world.stage.addChild(std::make_unique<platform::Quad>(100, 100));
        TouchListener listener(target);
        Recorder r;
        r.attach(listener);
        world.stage.touchBegan(1, {10, 10});
        for (auto p : c.path) world.stage.touchMoved(1, p);
        bool draggingAtUp = false;
        // Replaces the recorder's up callback, so it has to record "up" itself. It reads
        // isDragging() during the callback because the drag state must still be readable there.
        listener.up = [&] {
            r.calls.push_back("up");
            draggingAtUp = listener.isDragging();
        };
        // Released at the last point of the path, so the release adds no distance of its own.
        world.stage.touchEnded(1, c.path.empty() ? platform::Point{10, 10} : c.path.back());
        EXPECT_EQ(r.count("click"), c.click ? 1 : 0);
        EXPECT_EQ(r.count("up"), 1);
        EXPECT_EQ(draggingAtUp, !c.click);
        EXPECT_EQ(r.calls.front(), "any") << "any runs before down";
    }
}

TEST(TouchListener, UpRunsBeforeClickAndBubblesFromChildren) {
    testing_support::WidgetWorld world;
    auto* parent = world.stage.addChild(std::make_unique<platform::DisplayObjectContainer>());
    parent->setPosition(100, 100);
    parent->setScale(2);
    auto* child = parent->addChild(std::make_unique<platform::Quad>(20, 20));
    TouchListener listener(parent);
    Recorder r;
    r.attach(listener);
    // The touch hits the child quad and reaches the listener through the parent. In the parent's
    // space the point is (110 - 100) / 2 = 5 on both axes.
    world.tap({110, 110});
    EXPECT_EQ(r.calls, (std::vector<std::string>{"any", "down", "any", "up", "click"}));
    EXPECT_EQ(listener.stopPoint(), (platform::Point{5, 5})) << "points are in the target's own space";
    (void)child;
}

TEST(TouchListener, AfterListenNullNothingRuns) {
    testing_support::WidgetWorld world;
    auto* target = world.stage.addChild(std::make_unique<platform::Quad>(100, 100));
    TouchListener listener(target);
    Recorder r;
    r.attach(listener);
    // Only the link to the target is cut; the recorder's callbacks are still set, so any call
    // would show up.
    listener.listen(nullptr);
    world.tap({10, 10});
    EXPECT_TRUE(r.calls.empty());
}

TEST(TouchListener, HoverRunsOnlyAny) {
    testing_support::WidgetWorld world;
    auto* target = world.stage.addChild(std::make_unique<platform::Quad>(100, 100));
    TouchListener listener(target);
    Recorder r;
    r.attach(listener);
    world.stage.hover({10, 10});
    EXPECT_EQ(r.calls, (std::vector<std::string>{"any"}));
}

TEST(TouchListener, SurvivesItsTargetDying) {
    testing_support::WidgetWorld world;
    auto* target = world.stage.addChild(std::make_unique<platform::Quad>(100, 100));
    TouchListener listener(target);
    // The returned owner is discarded, so the target is gone when this statement ends, while the
    // listener lives on to the end of the test.
    world.stage.removeChild(target);  // destroyed
    listener.listen(nullptr);         // no signal to detach from: nothing happens
    SUCCEED();
}

TEST(FrameListener, WaitsForTheNextArrival) {
    testing_support::WidgetWorld world;
    auto* target = world.stage.addChild(std::make_unique<platform::DisplayObjectContainer>());
    FrameListener listener(target);
    std::vector<std::string> calls;
    double elapsed = 0;
    listener.added = [&] { calls.push_back("added"); };
    listener.removed = [&] { calls.push_back("removed"); };
    listener.frame = [&](double s) { elapsed += s; };
    world.frame(0.1);
    EXPECT_EQ(elapsed, 0) << "already on the stage: no frames yet";
    // Keeping the owner lets the same object go back on the stage, which gives the listener the
    // arrival it waits for. Only the 0.25 s frame after that is counted, not the earlier 0.1 s.
    auto owned = world.stage.removeChild(target);
    world.stage.addChild(std::move(owned));
    world.frame(0.25);
    EXPECT_DOUBLE_EQ(elapsed, 0.25);
    EXPECT_EQ(calls, (std::vector<std::string>{"removed", "added"}));
}

// The quad's own flags never change: a hidden grandparent or a parent with alpha 0 is enough to
// make it count as not visible. So is having no parent at all, as for the loose quad.
TEST(DisplayUtils, HasVisibility) {
    testing_support::WidgetWorld world;
    auto* grand = world.stage.addChild(std::make_unique<platform::DisplayObjectContainer>());
    auto* parent = grand->addChild(std::make_unique<platform::DisplayObjectContainer>());
    auto* o = parent->addChild(std::make_unique<platform::Quad>(10, 10));
    EXPECT_TRUE(DisplayUtils::hasVisibility(o));
    grand->setVisible(false);
    EXPECT_FALSE(DisplayUtils::hasVisibility(o));
    grand->setVisible(true);
    parent->setAlpha(0);
    EXPECT_FALSE(DisplayUtils::hasVisibility(o));
    platform::Quad loose(10, 10);
    EXPECT_FALSE(DisplayUtils::hasVisibility(&loose));
}
