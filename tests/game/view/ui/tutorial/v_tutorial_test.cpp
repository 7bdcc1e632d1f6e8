// The game's tutorial overlay on its own: the inverted-T key cluster, the finger's sweep along
// the gesture with its fades at both ends, the pressed look of a key, and the positions.
#include "game/view/ui/tutorial/v_tutorial.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/view/ui/tutorial/v_tutorial_key.hpp"
#include "game/view/ui/tutorial/v_tutorial_keys.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/display/texture.hpp"
#include "support/game/ui_world.hpp"

namespace {

using namespace game;

struct VTutorialTest : ::testing::Test {
    testing_support::GameUIWorld w;
    VTutorial* overlay = nullptr;

    VTutorialTest() {
        lib::MiniGameUI::TutorialStep step;
        step.text = "lesson";
        step.trigger = "none";
        step.delayMs = 10000;
        w.ui.showTutorial(step);
        overlay = dynamic_cast<VTutorial*>(w.ui.tutorial());
    }
};

TEST_F(VTutorialTest, KeyClusterIsAnInvertedT) {
    ASSERT_NE(overlay, nullptr);
    const auto& keys = overlay->keys()->keys();
    const float kw = keys[0]->w(), kh = keys[0]->h();
    struct Case {
        int index;
        float x, y, turn;
    } cases[] = {{0, 2 * (kw + 8), kh + 8, std::numbers::pi_v<float> / 2},
                 {1, kw + 8, kh + 8, std::numbers::pi_v<float>},
                 {2, 0, kh + 8, 3 * std::numbers::pi_v<float> / 2},
                 {3, kw + 8, 0, 2 * std::numbers::pi_v<float>}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        VTutorialKey& key = *keys[static_cast<std::size_t>(c.index)];
        EXPECT_FLOAT_EQ(key.x(), c.x);
        EXPECT_FLOAT_EQ(key.y(), c.y);
        EXPECT_FLOAT_EQ(key.arrow()->rotation(), c.turn);
        EXPECT_FLOAT_EQ(key.arrow()->x(), 60);
        EXPECT_FLOAT_EQ(key.arrow()->y(), 57);
    }
    EXPECT_FALSE(overlay->keys()->touchable());
    keys[1]->setSelected(true);
    EXPECT_FLOAT_EQ(keys[1]->arrow()->x(), 63) << "a selected key looks pressed";
    EXPECT_FLOAT_EQ(keys[1]->arrow()->y(), 62);
}

TEST_F(VTutorialTest, FingerSweepsAlongTheGestureAndFadesAtItsEnds) {
    ASSERT_NE(overlay, nullptr);
    overlay->setGesture(0);  // pointing right
    ASSERT_TRUE(overlay->showingGesture);
    EXPECT_FLOAT_EQ(overlay->gesture()->x(), 320);
    EXPECT_FLOAT_EQ(overlay->gesture()->y(), 480);
    EXPECT_FLOAT_EQ(overlay->label()->y(), static_cast<float>(overlay->padding)) << "the text goes to the top";
    const float half = static_cast<float>(lib::halfDown(overlay->gesture()->texture()->width()));

    w.frame(0.01);  // just after the start: at the tail, fading in
    EXPECT_NEAR(overlay->finger()->x(), 320 - half, 1);
    EXPECT_LT(overlay->finger()->alpha(), 0.1f);
    w.frame(1.25 / 2 - 0.01);  // half a sweep: the middle, fully shown
    EXPECT_NEAR(overlay->finger()->x(), 320, 1);
    EXPECT_FLOAT_EQ(overlay->finger()->alpha(), 1);
    w.frame(1.25 / 2 - 0.01);  // near the head, fading out
    EXPECT_NEAR(overlay->finger()->x(), 320 + half, 1);
    EXPECT_LT(overlay->finger()->alpha(), 0.1f);

    overlay->setGesture(static_cast<float>(std::numbers::pi / 2));  // pointing down: the finger moves in y
    w.frame(0.3);
    EXPECT_NEAR(overlay->finger()->x(), 320, 1);
    EXPECT_LT(overlay->finger()->y(), 480);
    overlay->noGesture();
    EXPECT_FALSE(overlay->gesture()->visible());
    EXPECT_FALSE(overlay->finger()->visible());
}

TEST_F(VTutorialTest, HidingEndsTheNextButtonTimer) {
    ASSERT_NE(overlay, nullptr);
    w.ui.hideTutorial();
    w.frames(120);  // past the 10 s of the step's next button
    EXPECT_FALSE(overlay->nextButton()->visible()) << "the hidden overlay's delayed call was killed";
}

}
