/*
 * Tests the tutorial overlay, which dims the screen around a target and places an arrow, a label
 * and a next button. The fixture adds the parts by hand and puts the overlay on the stage. Tests
 * then set a target zone or a target object, and call resize() to have everything placed. The
 * delayed button runs on frames, and taps go through the stage to the trigger.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "lib/minigames/view/tutorial/v_mini_game_tutorial.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/widget_fixtures.hpp"
#include "platform/display/quad.hpp"

using namespace lib;

namespace {
// The overlay pointer does not own anything; the stage takes the object in the constructor's last
// step.
struct TutorialWorld : testing_support::WidgetWorld {
    VMiniGameTutorial* overlay = nullptr;
    TutorialWorld() {
        auto t = std::make_unique<VMiniGameTutorial>(tweens);
        // Four dimmers are needed because a hole is left by covering the left, right, top and
        // bottom around it.
        for (int i = 0; i < 4; ++i) t->addOverlay(std::make_unique<platform::Quad>(100, 100, 0));
        t->addLabel(std::make_unique<Text>(fonts, 500, 300, "step"));
        t->addArrow(std::make_unique<platform::Quad>(100, 30));
        auto next = std::make_unique<Button>(fonts);
        next->setW(300);
        next->setH(60);
        t->addNext(std::move(next));
        overlay = stage.addChild(std::move(t));
    }
};
}

TEST(VMiniGameTutorial, TargetInTheUpperLeftGetsTheArrowAtItsRightAndTheLabelBelow) {
    TutorialWorld w;
    // The zone ends at x = 50 + 100 = 150 and y = 100 + 80 = 180, and its middle is at y = 140.
    // The expected values below come from these.
    w.overlay->targetZone = platform::Rectangle{50, 100, 100, 80};
    w.overlay->resize(640, 960);
    EXPECT_FLOAT_EQ(w.overlay->arrow()->x(), 150);
    EXPECT_FLOAT_EQ(w.overlay->arrow()->y(), 140);
    // Half a turn makes the arrow point left, back at the target from its right edge.
    EXPECT_NEAR(w.overlay->arrow()->rotation(), -std::numbers::pi, 1e-5);
    EXPECT_FLOAT_EQ(w.overlay->label()->y(), 180 + 30);
    // The button keeps 30 from the right and bottom edges, which gives 310 and 870.
    EXPECT_FLOAT_EQ(w.overlay->nextButton()->x(), 640 - 300 - 30);
    EXPECT_FLOAT_EQ(w.overlay->nextButton()->y(), 960 - 60 - 30);
    // The four dimmers leave exactly the hole open.
    EXPECT_FLOAT_EQ(w.overlay->overlays()[0]->width(), 50);
    // The second dimmer begins where the zone ends at 150, the third is 100 high down to its top,
    // and the fourth starts below it at 180.
    EXPECT_FLOAT_EQ(w.overlay->overlays()[1]->x(), 150);
    EXPECT_FLOAT_EQ(w.overlay->overlays()[2]->height(), 100);
    EXPECT_FLOAT_EQ(w.overlay->overlays()[3]->y(), 180);
}

TEST(VMiniGameTutorial, NoTargetCentresTheLabelWithoutArrow) {
    TutorialWorld w;
    w.overlay->resize(640, 960);
    EXPECT_FALSE(w.overlay->arrow()->visible());
    // The label is 500 wide, so centred it starts at (640 - 500) / 2 = 70.
    EXPECT_FLOAT_EQ(w.overlay->label()->x(), 70);
    EXPECT_FLOAT_EQ(w.overlay->nextButton()->x(), 310);
    // In waiting mode the value names the side for the button: "left" moves it from 310 to the
    // margin of 30.
    w.overlay->waiting = "left";
    w.overlay->resize(640, 960);
    EXPECT_FLOAT_EQ(w.overlay->nextButton()->x(), 30);
    EXPECT_FALSE(w.overlay->label()->visible()) << "waiting mode hides dimming and label";
    EXPECT_FALSE(w.overlay->overlays()[0]->visible());
}

TEST(VMiniGameTutorial, NextButtonAfterTheDelayAndATapOnTheTargetGoesOn) {
    TutorialWorld w;
    auto* target = w.stage.addChild(std::make_unique<platform::Quad>(80, 80));
    target->setPosition(400, 600);
    w.overlay->setTarget(target);
    int goneOn = 0;
    w.overlay->next = [&] { ++goneOn; };
    w.overlay->addTrigger(target);
    w.overlay->delayNext(10000);
    w.overlay->resize(640, 960);
    EXPECT_FALSE(w.overlay->nextButton()->visible());
    // The two steps bracket the delay of 10000 ms: hidden after 99 frames and shown after 101,
    // with a frame of about 100 ms.
    w.frames(99);
    EXPECT_FALSE(w.overlay->nextButton()->visible());
    w.frames(2);
    EXPECT_TRUE(w.overlay->nextButton()->visible());

    w.stage.setChildIndex(target, w.stage.numChildren());  // above the dimmers for the tap
    // The middle of the target, which is 80 × 80 at (400, 600).
    w.tap({440, 640});
    EXPECT_EQ(goneOn, 1);
    w.overlay->cleanup();
    w.tap({440, 640});
    EXPECT_EQ(goneOn, 1) << "cleanup drops the trigger";

    w.overlay->delayNext(1000);
    // The delay is still running here; the 20 frames that follow are longer than its 1000 ms.
    w.overlay->cleanup();
    w.frames(20);
    EXPECT_FALSE(w.overlay->nextButton()->visible()) << "cleanup cancels the pending timer";
}
