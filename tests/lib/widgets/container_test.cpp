/*
 * Checks how a container measures itself, takes settings from JSON and has its children placed by
 * a column or row layout. A layout is built with a reference to its container and then handed over
 * through setLayout; children are added, and update() is what moves them, so the tests call it
 * before reading coordinates. The children are plain boxes of known size, which makes the expected
 * positions simple sums.
 */
#include <gtest/gtest.h>

#include "lib/widgets/containers/container.hpp"
#include "lib/widgets/layouts/layout_linear.hpp"
#include "lib/widgets/widget_fixtures.hpp"

using namespace lib;
using testing_support::box;

TEST(Container, LogicalSizeFallsBackToTheMeasuredOne) {
    Container c;
    EXPECT_EQ(c.w(), 0);
    EXPECT_EQ(c.h(), 0);
    c.addChild(std::make_unique<platform::Quad>(30, 40));
    EXPECT_EQ(c.w(), 30);
    c.setW(120);
    EXPECT_EQ(c.w(), 120);
    EXPECT_EQ(c.width(), 30) << "the logical size never scales";
    // A negative width clears the logical size, so w() is the measured 30 again.
    c.setW(-1);
    EXPECT_EQ(c.w(), 30);
}

namespace {
struct Titled : Container {
    std::string title;
    int cleanups = 0;
    void cleanup() override {
        ++cleanups;
        Container::cleanup();
    }

protected:
    // Returning true reports the key as taken; other keys go on to the base class. "unknown" is
    // therefore not stored in a member here, but it can still be read from the record behind
    // data().
    bool setProperty(const std::string& key, const Json& value) override {
        if (key == "title") return title = value.get<std::string>(), true;
        return Container::setProperty(key, value);
    }
};
}

TEST(Container, SetupAssignsKnownKeysAndKeepsTheRecord) {
    Titled t;
    t.setup(Json{{"title", "Goal"}, {"unknown", 3}});
    EXPECT_EQ(t.title, "Goal");
    ASSERT_TRUE(t.data());
    EXPECT_EQ((*t.data())["unknown"], 3);
    t.dispose();
    EXPECT_EQ(t.cleanups, 1);
    EXPECT_FALSE(t.data());
}

TEST(Container, CenterPivotHalvesDownwards) {
    Container c;
    c.resize(101, 50);
    c.centerPivot();
    EXPECT_EQ(c.pivotX(), 50);
    EXPECT_EQ(c.pivotY(), 25);
}

TEST(Layout, ColumnSkipsHiddenChildren) {
    Container c;
    c.setLayout(std::make_unique<LayoutVertical>(c, 10));
    auto* a = c.addChild(box(10, 20));
    auto* b = c.addChild(box(10, 30));
    auto* d = c.addChild(box(10, 40));
    b->setPosition(5, 5);
    b->setVisible(false);
    // b adds neither its height nor a gap: a ends at 20, the gap of 10 puts d at 30, and the total
    // is 20 + 10 + 40 = 70.
    c.layout()->update();
    EXPECT_EQ(a->y(), 0);
    EXPECT_EQ(d->y(), 30);
    EXPECT_EQ(b->y(), 5) << "a hidden child keeps its place";
    EXPECT_EQ(c.layout()->childrenHeight(), 70);
}

TEST(Layout, RowWithResizeTakesTheChildrenSize) {
    Container c;
    c.setLayout(std::make_unique<LayoutHorizontal>(c, 5));
    auto* a = c.addChild(box(50, 10));
    auto* b = c.addChild(box(60, 10));
    auto* d = c.addChild(box(70, 10));
    auto* hidden = c.addChild(box(5, 99));
    hidden->setVisible(false);
    // Passing true also sizes the container: 50 + 5 + 60 + 5 + 70 = 190 wide. The hidden box adds
    // no width and no gap.
    c.layout()->update(true);
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(b->x(), 55);
    EXPECT_EQ(d->x(), 120);
    EXPECT_EQ(c.w(), 190);
    EXPECT_EQ(c.h(), 99) << "the tallest child counts, hidden ones too";
}

TEST(Layout, Alignments) {
    struct Case {
        const char* name;
        bool vertical;
        const char* hAlign;
        const char* vAlign;
        float childW, childH;
        platform::Point expected;
    };
    // Halves round down, below zero too: (100 - 31) / 2 = 34.5 gives 34, while (100 - 131) / 2 =
    // -15.5 gives -16, where cutting towards zero would give -15.
    const Case cases[] = {
        {"column centre", true, "center", "top", 31, 10, {34, 0}},
        {"column centre, wider than the target", true, "center", "top", 131, 10, {-16, 0}},
        {"column right", true, "right", "top", 30, 10, {70, 0}},
        {"column bottom", true, "left", "bottom", 10, 70, {0, 30}},
        {"column middle", true, "left", "center", 10, 71, {0, 14}},
        {"unknown align acts as left", true, "middle", "top", 30, 10, {0, 0}},
        {"row centre", false, "center", "top", 31, 10, {34, 0}},
        {"row bottom", false, "left", "bottom", 10, 30, {0, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Container target;
        target.resize(100, 100);
        if (c.vertical) target.setLayout(std::make_unique<LayoutVertical>(target, 0, c.hAlign, c.vAlign));
        else target.setLayout(std::make_unique<LayoutHorizontal>(target, 0, c.hAlign, c.vAlign));
        auto* child = target.addChild(box(c.childW, c.childH));
        target.layout()->update();
        EXPECT_EQ(child->x(), c.expected.x);
        EXPECT_EQ(child->y(), c.expected.y);
    }
}

TEST(Layout, ExplicitListPlacesOnlyAddedChildren) {
    Container c;
    c.setLayout(std::make_unique<LayoutVertical>(c, 0));
    Layout& l = *c.layout();
    l.autoChildren = false;
    auto* a = c.addChild(box(10, 10));
    auto* b = c.addChild(box(10, 10));
    l.add(b);
    l.remove(a);  // never added: no change
    EXPECT_EQ(l.getTotalChildren(), 1u);
    // Moved away first, so that y = 0 afterwards shows that update() placed it.
    b->setY(50);
    l.update();
    EXPECT_EQ(b->y(), 0);
    EXPECT_EQ(l.getChildAt(0), b);
}
