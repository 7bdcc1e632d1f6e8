/*
 * Tests a clipped scroll area by dragging, tapping and turning the wheel over it and then reading
 * the y of its content. That y runs from 0 down to the view's height less the content's, and later
 * resizes apply the limit again. Touches are stage points, while scroll positions and bars are
 * local to the scroller, which sits at (100, 100).
 */
#include <gtest/gtest.h>

#include "lib/widgets/containers/scroller.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/widget_fixtures.hpp"
#include "platform/tween/timeline.hpp"

using namespace lib;

namespace {
// The view is 300 by 400 over content 1000 high by default, so y can go from 0 to 400 - 1000 =
// -600.
struct ScrollerWorld : testing_support::WidgetWorld {
    Scroller* scroller;
    Container* content;
    explicit ScrollerWorld(float contentH = 1000) {
        scroller = stage.addChild(std::make_unique<Scroller>(tweens));
        scroller->setPosition(100, 100);
        content = &scroller->content();
        content->resize(300, contentH);
        scroller->resize(300, 400);
    }
};
}

TEST(Scroller, DragFollowsTheFingerOnlyOnceItIsADrag) {
    struct Case {
        const char* name;
        float by;
        int steps;
        float expectedY;
    };
    // Movement before the drag starts is not made up for later: with steps of 10, the first three
    // are spent on telling a drag from a tap, and steps four to six scroll 30. A drag of 900 would
    // pass -600 and is held there.
    const Case cases[] = {
        {"25 points is a tap", -25, 1, 0},
        {"one step of 40 scrolls 40", -40, 1, -40},
        {"steps of 10 scroll from the fourth on", -60, 6, -30},
        {"0.6 points is cut to nothing", -0.6f, 1, 0},
        {"past the end stops at the edge", -900, 3, -600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollerWorld w;
        w.drag({150, 300}, {0, c.by}, c.steps);
        EXPECT_EQ(w.content->y(), c.expectedY);
    }
}

TEST(Scroller, BarsLengthAndPosition) {
    ScrollerWorld w;
    EXPECT_TRUE(w.scroller->scrollbarV().visible());
    // The view shows 400 of 1000, so the bar takes that share of the height: 400 * 400 / 1000 =
    // 160. Its position scales likewise: 300 * 400 / 1000 = 120.
    EXPECT_FLOAT_EQ(w.scroller->scrollbarV().height(), 160);
    w.scroller->scrollTo(0, -300);
    EXPECT_FLOAT_EQ(w.scroller->scrollbarV().y(), 120);
    EXPECT_EQ(w.scroller->viewport().y, 300);
    w.scroller->scrollTo(0, -600);
    // At a height of 500 the limit is 500 - 1000 = -500, so the old -600 no longer fits.
    w.scroller->setH(500);
    EXPECT_EQ(w.content->y(), -500) << "shrinking re-clamps";
    ScrollerWorld small(300);
    EXPECT_FALSE(small.scroller->scrollbarV().visible());
    small.drag({150, 300}, {0, -100}, 2);
    EXPECT_EQ(small.content->y(), 0);
}

TEST(Scroller, HitTestIsCutByTheClip) {
    ScrollerWorld w;
    auto* item = w.content->addChild(std::make_unique<platform::Quad>(50, 50));
    item->setPosition(0, 420);  // below the clip
    EXPECT_EQ(w.stage.hitTest({250, 350}), w.scroller) << "empty scroll area hits the scroller";
    // The item begins at stage y 100 + 420 = 520, so it does cover this point; the clip ending at
    // 500 is what rules it out.
    EXPECT_EQ(w.stage.hitTest({110, 530}), &w.stage) << "content outside the clip is not touchable";
    w.scroller->scrollTo(0, -400);
    EXPECT_EQ(w.stage.hitTest({110, 130}), item);
    w.scroller->setVisible(false);
    EXPECT_EQ(w.stage.hitTest({110, 130}), &w.stage);
}

TEST(Scroller, ButtonInsideClicksOnATapAndScrollsOnADrag) {
    ScrollerWorld w;
    auto* button = w.content->addChild(std::make_unique<Button>());
    button->addChild(std::make_unique<platform::Quad>(200, 60));
    button->resize(200, 60);
    int clicks = 0;
    button->click = [&] { ++clicks; };
    w.tap({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(w.content->y(), 0);
    // The touch stays the button's (captured) and bubbles to the scroller, which drags.
    w.drag({150, 120}, {0, -80}, 4);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(w.content->y(), -60);
    EXPECT_EQ(button->state(), "up");
}

TEST(Scroller, WheelOnlyOverAVisibleScrollerOnTheStage) {
    ScrollerWorld w;
    // Starts midway so that a wrong move in either direction would show. Without rows to snap to,
    // a notch here moves 10 points.
    w.scroller->scrollTo(0, -300);
    w.stage.mouseWheel({150, 300}, -2);
    EXPECT_EQ(w.content->y(), -320);
    w.stage.mouseWheel({150, 300}, 1);
    EXPECT_EQ(w.content->y(), -310) << "a positive delta brings the top into view";
    w.stage.mouseWheel({50, 300}, -2);
    EXPECT_EQ(w.content->y(), -310) << "outside the clip";
    w.scroller->setVisible(false);
    w.stage.mouseWheel({150, 300}, -2);
    EXPECT_EQ(w.content->y(), -310) << "hidden";
    w.scroller->setVisible(true);
    // Holds the scroller while it is off the stage, which keeps w.scroller usable.
    auto off = w.stage.removeChild(w.scroller);
    w.stage.mouseWheel({150, 300}, -2);
    EXPECT_EQ(w.content->y(), -310) << "off the stage";
    w.stage.addChild(std::move(off));
    w.scroller->scrollingY = false;
    w.stage.mouseWheel({150, 300}, -2);
    EXPECT_EQ(w.content->y(), -310);
    w.scroller->scrollingY = true;
    w.stage.mouseWheel({150, 300}, -2);
    EXPECT_EQ(w.content->y(), -330) << "back on the stage, it listens again";
}

TEST(Scroller, BarsFadeInWhileMovingAndOutASecondAfter) {
    ScrollerWorld w;
    platform::DisplayObject& bar = w.scroller->scrollbarV();
    w.scroller->scrollTo(0, -100);
    w.frames(3);
    EXPECT_EQ(bar.alpha(), 0) << "scrollTo shows no bars";
    w.stage.mouseWheel({150, 300}, -1);
    w.frame(0.1);
    EXPECT_GT(bar.alpha(), 0);
    w.frame(0.1);
    EXPECT_FLOAT_EQ(bar.alpha(), 0.7f);
    w.frames(7);  // 0.9 s after the step: still shown
    EXPECT_FLOAT_EQ(bar.alpha(), 0.7f);
    // Without the postponement the fade-out would begin one second after the first step, early in
    // the nine frames that follow.
    w.stage.mouseWheel({150, 300}, -1);  // postpones the fade-out
    w.frames(9);
    EXPECT_FLOAT_EQ(bar.alpha(), 0.7f);
    w.frames(7);  // 1.6 s after the last step: gone
    EXPECT_FLOAT_EQ(bar.alpha(), 0);
}
