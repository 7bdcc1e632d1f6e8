/*
 * Exercises a container's child list, ownership, stage signals, hit tests and bounds on small
 * trees of quads. Adding a child moves its unique_ptr into the container and gives back a plain
 * pointer; removing it returns the ownership, so a result that is ignored destroys the child. The
 * tests lean on this: they keep the plain pointer to look at a child, and it is valid as long as
 * some owner holds the object.
 */
#include "platform/display/display_object_container.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/quad.hpp"
#include "platform/display/stage.hpp"

using namespace platform;

namespace {

// Joins the names from index 0 up, bottom child first, so "abc" means that c is drawn on top.
std::string order(const DisplayObjectContainer& c) {
    std::string s;
    for (std::size_t i = 0; i < c.numChildren(); ++i) s += c.childAt(i)->name();
    return s;
}

std::unique_ptr<Quad> named(const char* name, float w = 10, float h = 10) {
    auto q = std::make_unique<Quad>(w, h);
    q->setName(name);
    return q;
}

}

TEST(DisplayObjectContainer, ChildOrderOperations) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*change)(DisplayObjectContainer&);
        const char* expected;
    };
    // The starting order is "abc". An index names the place after the move: a set to 2 gives
    // "bca", and 50 is cut to the same last place. With an insert, 99 likewise means the end.
    const Case cases[] = {
        {"append", [](DisplayObjectContainer&) {}, "abc"},
        {"insert at", [](DisplayObjectContainer& c) { c.addChildAt(named("x"), 1); }, "axbc"},
        {"insert past the end appends", [](DisplayObjectContainer& c) { c.addChildAt(named("x"), 99); }, "abcx"},
        {"to the top", [](DisplayObjectContainer& c) { c.setChildIndex(c.childByName("a"), 2); }, "bca"},
        {"index clamped", [](DisplayObjectContainer& c) { c.setChildIndex(c.childByName("a"), 50); }, "bca"},
        {"to the bottom", [](DisplayObjectContainer& c) { c.setChildIndex(c.childByName("c"), 0); }, "cab"},
        {"swap", [](DisplayObjectContainer& c) { c.swapChildren(c.childByName("a"), c.childByName("c")); }, "cba"},
        {"swap at", [](DisplayObjectContainer& c) { c.swapChildrenAt(0, 1); }, "bac"},
        {"remove", [](DisplayObjectContainer& c) { c.removeChild(c.childByName("b")); }, "ac"},
        {"remove at", [](DisplayObjectContainer& c) { c.removeChildAt(0); }, "bc"},
        {"remove all", [](DisplayObjectContainer& c) { c.removeChildren(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayObjectContainer container;
        container.addChild(named("a"));
        container.addChild(named("b"));
        container.addChild(named("c"));
        c.change(container);
        EXPECT_EQ(order(container), c.expected);
    }
}

TEST(DisplayObjectContainer, RemovedChildComesBackToTheCallerDetached) {
    DisplayObjectContainer a, b;
    Quad* quad = a.addChild(named("q"));
    auto owned = a.removeChild(quad);
    ASSERT_EQ(owned.get(), quad);
    EXPECT_EQ(quad->parent(), nullptr);
    b.addChild(std::move(owned));
    EXPECT_EQ(quad->parent(), &b);
    // A failed removal returns null and leaves the quad with its real parent, b.
    EXPECT_EQ(a.removeChild(quad), nullptr);  // not a child of a any more
    // The returned owner is a temporary that lives to the end of this statement, so the comparison
    // still sees the quad. Afterwards it is destroyed and the pointer must not be used.
    EXPECT_EQ(quad->removeFromParent().get(), quad);
    EXPECT_EQ(b.numChildren(), 0u);
}

TEST(DisplayObjectContainer, StageArrivalAndDepartureReachDescendants) {
    Stage stage(100, 100);
    auto branch = std::make_unique<DisplayObjectContainer>();
    auto* leaf = branch->addChild(named("leaf"));
    std::vector<std::string> heard;
    branch->signalAddedToStage.add([&] { heard.push_back("branch+"); });
    leaf->signalAddedToStage.add([&] { heard.push_back("leaf+"); });
    leaf->signalRemovedFromStage.add([&] { heard.push_back("leaf-"); });
    auto* b = stage.addChild(std::move(branch));
    // The parent hears of its arrival before its child does.
    EXPECT_EQ(heard, (std::vector<std::string>{"branch+", "leaf+"}));
    EXPECT_TRUE(leaf->isOnStage());
    heard.clear();
    // Keeping the owner keeps the branch and its leaf alive, so the leaf can still be asked below
    // whether it is on a stage.
    auto gone = stage.removeChild(b);
    EXPECT_EQ(heard, (std::vector<std::string>{"leaf-"}));
    EXPECT_FALSE(leaf->isOnStage());
}

TEST(DisplayObjectContainer, ListenerRemovingASiblingDuringArrivalIsSafe) {
    Stage stage(100, 100);
    auto branch = std::make_unique<DisplayObjectContainer>();
    auto* first = branch->addChild(named("first"));
    auto* second = branch->addChild(named("second"));
    bool secondHeard = false;
    // The branch is moved into the stage later, which empties the unique_ptr but leaves the object
    // where it is, so this pointer stays valid for the listener and the last check.
    DisplayObjectContainer* parent = branch.get();
    // This runs while the arrival is still being passed down the branch. Second has not been told
    // yet, so the walk must notice that it is gone instead of calling a destroyed object.
    first->signalAddedToStage.add([&] { parent->removeChild(second); });  // destroys it
    second->signalAddedToStage.add([&] { secondHeard = true; });
    stage.addChild(std::move(branch));
    EXPECT_FALSE(secondHeard);
    EXPECT_EQ(parent->numChildren(), 1u);
}

TEST(DisplayObjectContainer, HitTestsGoThroughTransformsTopChildFirst) {
    DisplayObjectContainer root;
    auto* group = root.addChild(std::make_unique<DisplayObjectContainer>());
    group->setPosition(100, 0);
    group->setScale(2);
    auto* bottom = group->addChild(named("bottom", 50, 50));
    auto* top = group->addChild(named("top", 10, 10));
    struct Case {
        Point at;
        DisplayObject* expected;
    };
    // A root point maps into the group by (x - 100) / 2 and y / 2. Thus (200, 100) becomes (50,
    // 50), just past the 50 x 50 quad, because right and bottom edges do not count as inside.
    const Case cases[] = {
        {{105, 5}, top},        // local (2.5, 2.5)
        {{125, 5}, bottom},     // local (12.5, 2.5): outside the top quad
        {{199, 99}, bottom},    // local (49.5, 49.5)
        {{200, 100}, nullptr},  // the right and bottom edges are outside
        {{99, 5}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        EXPECT_EQ(root.hitTest(c.at), c.expected);
    }
    // An untouchable child does not block the point: the test goes on to the sibling beneath it. A
    // hidden one is passed over in the same way.
    top->setTouchable(false);
    EXPECT_EQ(root.hitTest({105, 5}), bottom);
    bottom->setVisible(false);
    EXPECT_EQ(root.hitTest({105, 5}), nullptr);
    bottom->setVisible(true);
    group->setScaleX(0);  // a degenerate transform maps no point back
    EXPECT_EQ(root.hitTest({100, 5}), nullptr);
}

TEST(DisplayObjectContainer, ClipRectCutsHitsAndBounds) {
    DisplayObjectContainer root;
    auto* clipped = root.addChild(std::make_unique<DisplayObjectContainer>());
    clipped->setPosition(10, 10);
    clipped->setClipRect(Rectangle{0, 0, 50, 50});
    auto* content = clipped->addChild(named("content", 200, 200));
    // In root space the content now covers -10 to 190 on both axes, while the clip covers 10 to
    // 60. The points below are inside the content, so the clip alone decides which of them hit.
    content->setPosition(-20, -20);
    EXPECT_EQ(root.hitTest({20, 20}), content);
    EXPECT_EQ(root.hitTest({5, 5}), nullptr);  // content lies there, but outside the clip
    EXPECT_EQ(root.hitTest({70, 30}), nullptr);
    Rectangle b = clipped->bounds(&root);
    // The clipped container measures the part that shows: its 200 x 200 content is cut to the 50 x
    // 50 clip.
    EXPECT_EQ(b, (Rectangle{10, 10, 50, 50}));
}

TEST(DisplayObjectContainer, EmptyContainerReportsItsOrigin) {
    DisplayObjectContainer root;
    auto* empty = root.addChild(std::make_unique<DisplayObjectContainer>());
    empty->setPosition(7, 9);
    // With nothing to measure, the bounds are a rectangle of no size at the container's own
    // position, not at the root's origin.
    EXPECT_EQ(empty->bounds(&root), (Rectangle{7, 9, 0, 0}));
    EXPECT_EQ(empty->width(), 0);
}
