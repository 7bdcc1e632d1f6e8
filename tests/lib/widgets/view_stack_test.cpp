/*
 * Checks a stack that shows one view at a time and fades between views. A request returns a
 * promise at once, the switch starts when the loop is drained, and the fades move on with the
 * frames; each fade takes 0.3 s, so a full switch needs 0.6 s. The tests therefore drain the loop
 * first, then run frames, then look at visibility, alpha and the promise. Views that are hidden or
 * removed without disposal stay children of the stack and can be shown again.
 */
#include <gtest/gtest.h>

#include "lib/widgets/containers/view_stack.hpp"
#include "lib/widgets/widget_fixtures.hpp"

using namespace lib;

namespace {
// Counts dispose() calls through a pointer that a test sets only when it cares; with null nothing
// is counted.
struct View : Container {
    int* disposed = nullptr;
    void dispose() override {
        if (disposed) ++*disposed;
        Container::dispose();
    }
};

struct StackWorld : testing_support::WidgetWorld {
    ViewStack* stack = stage.addChild(std::make_unique<ViewStack>(tweens));
    // Hands the view to the stack and returns a borrowed pointer, which is good until the stack
    // disposes of the view or is destroyed itself.
    View* add(Promise* promise = nullptr, bool resize = false) {
        auto v = std::make_unique<View>();
        View* raw = v.get();
        Promise p = stack->addView(std::move(v), resize);
        if (promise) *promise = p;
        return raw;
    }
};

// Needs a promise that is already settled, since it reads the result directly.
Container* settledView(const Promise& p) { return ViewStack::viewOf(p.result()); }
}

TEST(ViewStack, FirstViewFadesInFromALaterTick) {
    StackWorld w;
    // A placeholder that add() overwrites, so the later isPending() check is about the promise
    // from addView.
    Promise p = Promise::resolvedWith();
    View* a = w.add(&p);
    EXPECT_FALSE(a->visible()) << "nothing fades in inside addView";
    w.loop.drain();
    EXPECT_TRUE(a->visible());
    EXPECT_EQ(a->alpha(), 0);
    w.frame(0.15);
    // The wide tolerance checks that the fade is about halfway without fixing its easing curve.
    EXPECT_NEAR(a->alpha(), 0.5, 0.3);
    EXPECT_TRUE(p.isPending());
    w.frame(0.15);
    w.loop.drain();
    EXPECT_FLOAT_EQ(a->alpha(), 1);
    ASSERT_TRUE(p.isFulfilled());
    EXPECT_EQ(settledView(p), a);
}

TEST(ViewStack, SwitchFadesOutThenIn) {
    StackWorld w;
    View* a = w.add();
    w.loop.drain();
    w.frames(4);
    Promise p = Promise::resolvedWith();
    View* b = w.add(&p);
    w.loop.drain();
    w.frames(3);  // 0.3 s: A is out
    EXPECT_FALSE(a->visible());
    EXPECT_TRUE(a->parent() == w.stack) << "a hidden view stays a child";
    EXPECT_TRUE(p.isPending());
    w.frames(3);
    w.loop.drain();
    ASSERT_TRUE(p.isFulfilled());
    EXPECT_EQ(settledView(p), b);
    EXPECT_FLOAT_EQ(b->alpha(), 1);
    EXPECT_EQ(w.stack->current(), b);
}

// Both views are added before the loop runs, so the first one is never shown and both promises
// settle with the view that won.
TEST(ViewStack, TheLastSwitchWins) {
    StackWorld w;
    Promise pa = Promise::resolvedWith(), pb = pa;
    View* a = w.add(&pa);
    View* b = w.add(&pb);
    w.loop.drain();
    w.frames(4);
    ASSERT_TRUE(pa.isFulfilled());
    ASSERT_TRUE(pb.isFulfilled());
    EXPECT_EQ(settledView(pa), b);
    EXPECT_EQ(settledView(pb), b);
    EXPECT_FALSE(a->visible());
}

TEST(ViewStack, AFadeCutShortStillSettles) {
    StackWorld w;
    Promise pa = Promise::resolvedWith();
    View* a = w.add(&pa);
    w.loop.drain();
    w.frame(0.1);  // A is fading in
    Promise pb = Promise::resolvedWith();
    w.add(&pb);
    w.loop.drain();  // the switch stops A's fade-in
    w.loop.drain();
    ASSERT_TRUE(pa.isFulfilled()) << "the promise of the stopped fade settles";
    // The cut-off fade reports its own view, not the one that replaced it.
    EXPECT_EQ(settledView(pa), a);
    w.frames(8);
    EXPECT_TRUE(pb.isFulfilled());
}

TEST(ViewStack, RemovingTheCurrentViewBringsBackTheLastOtherOne) {
    StackWorld w;
    int disposedA = 0;
    View* a = w.add();
    View* b = w.add();
    View* c = w.add();
    w.stack->addView(a);
    w.loop.drain();
    w.frames(8);
    a->disposed = &disposedA;
    // The stack forgets the view and picks the next one at once, before any drain. The first
    // additions were a, b, c, so without a the last one is c.
    Promise p = w.stack->removeView(a, true);
    EXPECT_FALSE(w.stack->hasView(a));
    EXPECT_EQ(w.stack->current(), c) << "order of first addition, not of showing";
    w.loop.drain();
    w.frames(8);
    EXPECT_EQ(disposedA, 1);
    EXPECT_EQ(w.stack->numChildren(), 2u);
    EXPECT_TRUE(c->visible());
    EXPECT_FALSE(b->visible());
    EXPECT_TRUE(p.isFulfilled());
}

TEST(ViewStack, RemovingOtherViewsAndNull) {
    StackWorld w;
    View* a = w.add();
    View* b = w.add();
    w.loop.drain();
    w.frames(8);
    Promise none = w.stack->removeView(nullptr);
    EXPECT_TRUE(none.isFulfilled());
    Promise p = w.stack->removeView(a);
    // This view was already hidden behind b, so there is no fade to wait for and the promise is
    // fulfilled at once.
    EXPECT_TRUE(p.isFulfilled());
    EXPECT_FALSE(a->visible());
    EXPECT_EQ(a->parent(), w.stack);
    w.stack->addView(a);
    w.loop.drain();
    w.frames(8);
    EXPECT_TRUE(a->visible());
    EXPECT_EQ(w.stack->childAt(w.stack->numChildren() - 1), a) << "back on top";
    Promise all = w.stack->removeAllViews();
    w.loop.drain();
    w.frames(4);
    w.loop.drain();
    EXPECT_TRUE(all.isFulfilled());
    EXPECT_FALSE(a->visible());
    EXPECT_FALSE(b->visible());
    // Hiding all views does not make the stack forget them.
    EXPECT_EQ(w.stack->views().size(), 2u);
}

TEST(ViewStack, ResizeSizesResizableViewsIncludingHiddenOnes) {
    StackWorld w;
    w.stack->paddingL = 10;
    w.stack->paddingT = 20;
    w.stack->paddingR = 30;
    w.stack->paddingB = 40;
    View* a = w.add(nullptr, true);
    View* b = w.add();
    w.loop.drain();
    w.frames(8);
    w.stack->resize(400, 300);
    // 400 - 10 - 30 = 360 wide and 300 - 20 - 40 = 240 high, applied although b is the view on
    // show.
    EXPECT_EQ(a->w(), 360);
    EXPECT_EQ(a->h(), 240);
    EXPECT_EQ(b->x(), 10);
    EXPECT_EQ(b->w(), 0) << "not resizable: placed only";
}

TEST(ViewStack, AddingTheShownViewFadesItOutAndBackIn) {
    StackWorld w;
    View* a = w.add();
    w.loop.drain();
    w.frames(4);
    w.stack->addView(a);
    w.loop.drain();
    // Half of the 0.3 s fade-out; the next two frames finish it, and the drain after them lets the
    // fade-in begin.
    w.frame(0.15);
    EXPECT_LT(a->alpha(), 1) << "fading out";
    w.frames(2);
    w.loop.drain();
    w.frames(4);
    EXPECT_TRUE(a->visible());
    EXPECT_FLOAT_EQ(a->alpha(), 1);
}
