/*
 * Drives a Stage directly with touches, hovers, wheel turns and time steps in stage points,
 * without a window, and checks which objects hear of them and in what order. The touch tests start
 * from a Scene, a small tree with known positions, and several attach a Recorder, which turns each
 * event into a "name:phase" string. Comparing the whole log checks the order of delivery as well
 * as the absence of extra events.
 */
#include "platform/display/stage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/quad.hpp"

using namespace platform;

namespace {

// The listeners keep references to the recorder and to the object, so both must still be alive
// whenever that object's signalTouch is dispatched.
struct Recorder {
    std::vector<std::string> log;
    void listen(DisplayObject& object, const std::string& name) {
        object.signalTouch.add([this, name, &object](TouchEvent& e) {
            const Touch* t = e.touchOf(object);
            // Stays "none" when the event carries no touch for this object, which is how an object
            // learns that the pointer has left it.
            std::string phase = "none";
            if (t) {
                switch (t->phase) {
                    case TouchPhase::Hover: phase = "hover"; break;
                    case TouchPhase::Began: phase = "began"; break;
                    case TouchPhase::Moved: phase = "moved"; break;
                    case TouchPhase::Stationary: phase = "stationary"; break;
                    case TouchPhase::Ended: phase = "ended"; break;
                }
            }
            log.push_back(name + ":" + phase);
        });
    }
};

// The button sits at the panel's origin and so covers (100, 100) to (150, 150) on the stage, while
// "other" covers (0, 0) to (50, 50). That is why the tests press at (110, 110) for the one and
// (10, 10) for the other. The stage owns the tree; these raw pointers hold only while their
// objects stay in it.
struct Scene {
    Stage stage{400, 300};
    DisplayObjectContainer* panel;
    Quad* button;
    Quad* other;
    Scene() {
        panel = stage.addChild(std::make_unique<DisplayObjectContainer>());
        panel->setPosition(100, 100);
        button = panel->addChild(std::make_unique<Quad>(50, 50));
        other = stage.addChild(std::make_unique<Quad>(50, 50));
    }
};

}

TEST(StageTouch, BubblesFromTheTargetToItsAncestors) {
    Scene s;
    Recorder r;
    r.listen(*s.button, "button");
    r.listen(*s.panel, "panel");
    r.listen(s.stage, "stage");
    s.stage.touchBegan(1, {110, 110});
    EXPECT_EQ(r.log, (std::vector<std::string>{"button:began", "panel:began", "stage:began"}));
}

TEST(StageTouch, TheTargetCapturesTheTouchUntilItEnds) {
    Scene s;
    Recorder r;
    r.listen(*s.button, "button");
    r.listen(*s.other, "other");
    s.stage.touchBegan(1, {110, 110});
    s.stage.touchMoved(1, {10, 10});  // over "other" now
    s.stage.touchEnded(1, {10, 10});
    EXPECT_EQ(r.log, (std::vector<std::string>{"button:began", "button:moved", "button:ended"}));
    EXPECT_EQ(s.stage.numTouches(), 0u);
}

TEST(StageTouch, LocationsAndMovementInAnyObjectsSpace) {
    Scene s;
    s.panel->setScale(2);
    Point movement, location;
    s.button->signalTouch.add([&](TouchEvent& e) {
        if (const Touch* t = e.touchOf(*s.button, TouchPhase::Moved)) {
            movement = t->movement(*s.button);
            location = t->location(*s.button);
        }
    });
    s.stage.touchBegan(1, {110, 110});
    s.stage.touchMoved(1, {130, 120});
    // The panel's scale of 2 halves stage distances: the move of (20, 10) becomes (10, 5), and the
    // location is ((130 - 100) / 2, (120 - 100) / 2) = (15, 10).
    EXPECT_EQ(movement, (Point{10, 5}));
    EXPECT_EQ(location, (Point{15, 10}));
}

TEST(StageTouch, StopPropagationKeepsAncestorsOut) {
    Scene s;
    Recorder r;
    s.button->signalTouch.add([](TouchEvent& e) { e.stopPropagation(); });
    r.listen(*s.panel, "panel");
    s.stage.touchBegan(1, {110, 110});
    EXPECT_TRUE(r.log.empty());
}

TEST(StageTouch, HoverTellsTheObjectThePointerLeft) {
    Scene s;
    Recorder r;
    r.listen(*s.button, "button");
    r.listen(*s.other, "other");
    s.stage.hover({110, 110});
    s.stage.hover({20, 20});
    s.stage.pointerLeft();
    // A left object still gets an event, one without a touch of its own, and it comes after the
    // new target's hover.
    EXPECT_EQ(r.log, (std::vector<std::string>{"button:hover", "other:hover", "button:none", "other:none"}));
}

TEST(StageTouch, MousePressAfterHoverBeginsOnTheObjectUnderIt) {
    Scene s;
    Recorder r;
    r.listen(*s.button, "button");
    s.stage.hover({110, 110});
    // Id 0 is the touch that hover() works on: while it is down, the next hover() moves it instead
    // of reporting a hover.
    s.stage.touchBegan(0, {110, 110});
    s.stage.hover({115, 115});  // a move with the button down is a drag
    s.stage.touchEnded(0, {115, 115});
    EXPECT_EQ(r.log, (std::vector<std::string>{"button:hover", "button:began", "button:moved", "button:ended"}));
}

TEST(StageTouch, SecondFingerLeavesTheFirstStationary) {
    Scene s;
    std::vector<TouchPhase> phasesOfFirst;
    s.other->signalTouch.add([&](TouchEvent& e) {
        // touches() also lists touches that target other objects, so "other" can see touch 1
        // although the button holds it. Its listener runs once, for touch 2: the first press
        // bubbled from the button through the panel, and "other" is not on that path.
        for (const auto& t : e.touches()) {
            if (t.id == 1) phasesOfFirst.push_back(t.phase);
        }
    });
    s.stage.touchBegan(1, {110, 110});
    s.stage.touchBegan(2, {10, 10});
    ASSERT_EQ(phasesOfFirst.size(), 1u);
    EXPECT_EQ(phasesOfFirst[0], TouchPhase::Stationary);
}

TEST(StageTouch, TargetDestroyedByItsOwnHandlerEndsQuietly) {
    Scene s;
    int panelHeard = 0;
    s.panel->signalTouch.add([&](TouchEvent&) { ++panelHeard; });
    // The removal happens in the middle of the button's own dispatch, so bubbling on to the panel
    // must not need the button any more. The later move and end have lost their target and no
    // longer reach the panel.
    s.button->signalTouch.add([&](TouchEvent&) { s.panel->removeChild(s.button); });  // destroys the button
    s.stage.touchBegan(1, {110, 110});
    EXPECT_EQ(panelHeard, 1);  // the ancestors still hear this event
    s.stage.touchMoved(1, {120, 120});
    s.stage.touchEnded(1, {120, 120});
    EXPECT_EQ(panelHeard, 1);
}

TEST(StageTouch, EmptyStageAreaIsTheStageItself) {
    Scene s;
    // No child covers this point, but it lies inside the 400 × 300 stage; x = 500 lies past its
    // width and hits nothing.
    EXPECT_EQ(s.stage.hitTest({300, 250}), &s.stage);
    EXPECT_EQ(s.stage.hitTest({500, 250}), nullptr);
}

TEST(Stage, WheelClickResizeAndFrames) {
    Scene s;
    std::vector<float> deltas;
    s.stage.signalMouseWheel.add([&](const WheelEvent& e) { deltas.push_back(e.delta); });
    s.stage.mouseWheel({1, 2}, -2);
    EXPECT_EQ(deltas, (std::vector<float>{-2}));

    std::vector<Point> clicks;
    s.stage.signalClick.add([&](Point p) { clicks.push_back(p); });
    s.stage.touchBegan(0, {5, 5});
    s.stage.touchEnded(0, {6, 6});
    // The click carries the point of release, (6, 6), not that of the press.
    EXPECT_EQ(clicks, (std::vector<Point>{{6, 6}}));

    int resized = 0;
    s.stage.signalResize.add([&] { ++resized; });
    // The Scene's stage already has this size, so only the second call counts as a resize.
    s.stage.setSize(400, 300);
    s.stage.setSize(800, 600);
    EXPECT_EQ(resized, 1);

    double elapsed = 0;
    Quad offStage(1, 1);
    int offStageFrames = 0;
    s.button->signalEnterFrame.add([&](double seconds) { elapsed += seconds; });
    offStage.signalEnterFrame.add([&](double) { ++offStageFrames; });
    // Time reaches the button through the stage's tree; offStage was never added to it and hears
    // nothing.
    s.stage.advanceTime(0.25);
    s.stage.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(elapsed, 0.5);
    EXPECT_EQ(offStageFrames, 0);
}
