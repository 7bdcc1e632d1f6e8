/*
 * Exercises the layer that shows one dialog at a time while remembering the ones underneath.
 * Adding a dialog puts it on top and hides the previous one; removing the top one brings back the
 * one before it, and the overlay follows whether the dialog on screen is modal. Shows and hides
 * run on the loop and its animations, so most checks come after a number of frames. Removal keeps
 * the dialog object alive unless disposal is asked for.
 */
#include <gtest/gtest.h>

#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"
#include "lib/minigames/view/v_mini_game_dialog_view_stack.hpp"
#include "lib/minigames/view/v_mini_game_display_root.hpp"
#include "lib/widgets/widget_fixtures.hpp"
#include "platform/display/quad.hpp"

using namespace lib;

namespace {
// The three pointers are initialised in declaration order, each from the one before, so they must
// not be reordered. They are borrowed; the display tree owns the objects.
struct StackWorld : testing_support::WidgetWorld {
    VMiniGameDisplayRoot* root = stage.addChild(std::make_unique<VMiniGameDisplayRoot>(tweens));
    VMiniGameDialogViewStack* stack = root->layerDialogs;
    platform::DisplayObject* overlay = stack->addOverlay(std::make_unique<platform::Quad>(10, 10));

    StackWorld() {
        // The top padding leaves an area 640 wide and 860 high, starting at y = 100, in which
        // dialogs are centred.
        stack->paddingT = 100;
        stack->resize(640, 960);
    }
    VMiniGameDialog* dialog(bool modal, float w = 400, float h = 300) {
        auto d = std::make_unique<VMiniGameDialog>();
        d->modal = modal;
        d->init();
        d->resize(w, h);
        // Taken before the move, since `d` is empty once the stack owns the dialog.
        VMiniGameDialog* raw = d.get();
        stack->addView(std::move(d));
        return raw;
    }
    // Long enough for a hide and the show that follows it, which the sequences below rely on. A
    // longer animation would need more frames here.
    void settle() { frames(8); }
    // Being visible is not enough: a dialog still fading in or out has a lower alpha and does not
    // count.
    bool onScreen(const VMiniGameDialog* d) const { return d->visible() && d->alpha() > 0.99f; }
};
}

TEST(VMiniGameDisplayRoot, FiveLayersBottomToTop) {
    StackWorld w;
    ASSERT_EQ(w.root->numChildren(), 5u);
    EXPECT_EQ(w.root->childAt(0), w.root->layerViews);
    EXPECT_EQ(w.root->childAt(1), w.root->layerControls);
    EXPECT_EQ(w.root->childAt(2), w.root->layerDialogs);
    EXPECT_EQ(w.root->childAt(3), w.root->layerTutorial);
    EXPECT_EQ(w.root->childAt(4), w.root->layerModal);
}

TEST(VMiniGameDialogViewStack, CentresInThePaddedAreaAndSlidesInFromAbove) {
    StackWorld w;
    VMiniGameDialog* a = w.dialog(true, 401, 300);
    // Drains the loop without running frames, so the show has begun but the slide has not moved
    // yet. x is (640 - 401) / 2 = 119.5, cut to 119; y will end at 100 + (860 - 300) / 2 = 380 and
    // starts at 340.
    w.loop.drain();
    EXPECT_FLOAT_EQ(a->x(), 119) << "halved widths drop the fraction";
    EXPECT_FLOAT_EQ(a->y(), 100 + 280 - 40) << "starts 40 above its place";
    EXPECT_FALSE(a->touchable());
    EXPECT_TRUE(w.overlay->visible()) << "a modal dialog brings the overlay";
    w.settle();
    EXPECT_FLOAT_EQ(a->y(), 380);
    EXPECT_TRUE(a->touchable());
    EXPECT_FLOAT_EQ(a->w(), 401) << "the layer never resizes a dialog";
    // The overlay was made 10 wide and has been stretched to the layer, while dialogs keep their
    // own size.
    EXPECT_FLOAT_EQ(w.overlay->width(), 640);
}

// Each block builds a fresh world, so no list or animation carries over from one sequence to the
// next.
TEST(VMiniGameDialogViewStack, Sequences) {
    {
        SCOPED_TRACE("A, B, close B: A comes back");
        StackWorld w;
        VMiniGameDialog* a = w.dialog(true);
        w.settle();
        VMiniGameDialog* b = w.dialog(true);
        w.settle();
        EXPECT_FALSE(a->visible());
        EXPECT_TRUE(w.onScreen(b));
        // Removed without disposal, so `b` can still be read after its hide has finished.
        Promise p = w.stack->removeView(b);
        w.settle();
        EXPECT_TRUE(w.onScreen(a));
        EXPECT_FALSE(b->visible());
        EXPECT_TRUE(p.isFulfilled());
    }
    {
        SCOPED_TRACE("A, B, A again, close A: B comes back");
        StackWorld w;
        VMiniGameDialog* a = w.dialog(true);
        w.settle();
        VMiniGameDialog* b = w.dialog(true);
        w.settle();
        // The stack already holds this dialog, so adding it again moves it to the top instead of
        // listing it twice. Closing it therefore leads back to B.
        w.stack->addView(a);
        w.settle();
        EXPECT_TRUE(w.onScreen(a));
        w.stack->removeView(a);
        w.settle();
        EXPECT_TRUE(w.onScreen(b));
    }
    {
        SCOPED_TRACE("non-modal over modal hides the overlay; closing it brings both back");
        StackWorld w;
        VMiniGameDialog* a = w.dialog(true);
        w.settle();
        VMiniGameDialog* b = w.dialog(false);
        w.settle();
        EXPECT_TRUE(w.onScreen(b));
        EXPECT_FALSE(w.overlay->visible());
        w.stack->removeView(b);
        w.settle();
        EXPECT_TRUE(w.onScreen(a));
        EXPECT_TRUE(w.overlay->visible());
    }
    {
        SCOPED_TRACE("two shows in one tick leave only the second on screen");
        StackWorld w;
        VMiniGameDialog* a = w.dialog(true);
        // Nothing runs between the two adds, so A is already covered when the stack gets to act.
        VMiniGameDialog* b = w.dialog(true);
        w.settle();
        EXPECT_FALSE(a->visible());
        EXPECT_TRUE(w.onScreen(b));
        w.stack->removeView(b);
        w.settle();
        EXPECT_TRUE(w.onScreen(a)) << "the first stayed in the list";
    }
    {
        SCOPED_TRACE("closing the only dialog hides the overlay; hiding one off screen is instant");
        StackWorld w;
        VMiniGameDialog* a = w.dialog(true);
        w.settle();
        VMiniGameDialog* b = w.dialog(true);
        w.settle();
        // A is hidden under B, so there is no animation to wait for and the promise is fulfilled
        // before the loop runs.
        Promise p = w.stack->removeView(a);
        EXPECT_TRUE(p.isFulfilled()) << "a dialog off screen leaves at once";
        EXPECT_TRUE(w.onScreen(b));
        w.stack->removeView(b);
        w.settle();
        EXPECT_EQ(w.stack->current(), nullptr);
        EXPECT_FALSE(w.overlay->visible());
    }
}

TEST(VMiniGameDialogViewStack, DisposedOnRemoveAfterItsHide) {
    StackWorld w;
    VMiniGameDialog* a = w.dialog(true);
    w.settle();
    // Counted while the dialog is still a child, so the drop by one shows that disposal took it
    // out of the layer.
    const std::size_t before = w.stack->numChildren();
    w.stack->removeView(a, true);
    w.settle();
    EXPECT_EQ(w.stack->numChildren(), before - 1);
}
