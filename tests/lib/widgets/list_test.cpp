/*
 * Tests scrolling lists that keep renderers for the cells in view and reuse them as the content
 * moves, together with a plain list that holds real items. Items are numbers equal to their index,
 * so a renderer's item tells at once which cell it shows. Scrolling, tapping and setting items or
 * selections all act on the list, which then calls its renderers; a recording renderer keeps those
 * calls for the tests to compare. Coordinates in taps are stage positions, and they match list
 * positions because the lists stay at the origin.
 */
#include <gtest/gtest.h>

#include "lib/widgets/containers/finite_list.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/widget_fixtures.hpp"

using namespace lib;

namespace {
// A renderer that records what it was given and whether it shows the selection.
struct Row : InfiniteContainerItem {
    // Counts refreshes, which tells a renderer that was merely moved from one that got its item
    // again.
    int setDataCalls = 0;
    Value item;
    bool selectedShown = false;
    std::vector<std::string> entry;  // what the list did, in order, on the first entry
    void setList(InfiniteContainer* value) override {
        entry.push_back("setList");
        InfiniteContainerItem::setList(value);
    }
    void setData(const Value& value) override {
        ++setDataCalls;
        item = value;
        // Asks the list during the refresh, so the list must have updated its selection before it
        // calls setData. The result is a snapshot: a cell that is not refreshed keeps showing its
        // old state.
        selectedShown = list && list->isSelected(value);
        // The suffix records whether the renderer could already be seen at this moment, which the
        // order test relies on.
        entry.push_back(visible() ? "setData visible" : "setData");
    }
    void resize(float width, float height) override {
        entry.push_back(visible() ? "resize visible" : "resize");
        InfiniteContainerItem::resize(width, height);
    }
};

std::vector<Value> numbers(int n) {
    std::vector<Value> v;
    for (int i = 0; i < n; ++i) v.push_back(Value(i));
    return v;
}

// The cast is unchecked and holds for lists whose factory makes Row objects. A cell out of view
// has no renderer and gives null, so scroll the cell into view before using the result.
Row* row(InfiniteContainer& list, int index) { return static_cast<Row*>(list.getItemRenderer(index)); }

// Lists the cells that have a renderer now. The loop walks the list's slots, where an empty one
// means a cell out of view; this is not rendererCount(), which is 4 while slots up to 99 exist.
std::vector<int> live(const InfiniteContainer& list) {
    std::vector<int> out;
    for (std::size_t i = 0; i < list.numItemRenderers(); ++i) {
        if (list.getItemRenderer(static_cast<int>(i))) out.push_back(static_cast<int>(i));
    }
    return out;
}

// A list 200 wide and 300 high with cells of 100. The stage owns the list, so the pointer is good
// as long as the world is.
struct ListWorld : testing_support::WidgetWorld {
    InfiniteList* list;
    ListWorld(int count = 100, unsigned spacing = 0) {
        list = stage.addChild(std::make_unique<InfiniteList>(
            tweens, [] { return std::make_unique<Row>(); }, 100, spacing));
        list->resize(200, 300);
        list->setItems(numbers(count));
    }
};
}

TEST(InfiniteList, OnlyVisibleCellsHaveRenderersAndTheyAreRecycled) {
    ListWorld w;
    EXPECT_EQ(live(*w.list), (std::vector<int>{0, 1, 2, 3})) << "the cell at y 300 touches the bottom";
    EXPECT_EQ(w.list->rendererCount(), 4u);
    Row* first = row(*w.list, 0);
    // The view now spans 150 to 450, which cell 0 (0 to 100) has left and cell 4 (400 to 500) has
    // entered.
    w.list->scrollTo(0, -150);
    EXPECT_EQ(live(*w.list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(w.list->rendererCount(), 4u) << "the renderer of cell 0 went to cell 4";
    EXPECT_EQ(row(*w.list, 4), first);
    EXPECT_EQ(first->item, Value(4));
    EXPECT_EQ(first->y(), 400);
    EXPECT_EQ(first->w(), 200) << "as wide as the list";
    // The view starts at 9700, just where cell 96 ends, and that cell gets no renderer. Touching
    // the top edge does not count, unlike touching the bottom one.
    w.list->scrollTo(0, -9700);
    EXPECT_EQ(live(*w.list), (std::vector<int>{97, 98, 99}));
    EXPECT_LE(w.list->rendererCount(), 5u);
    EXPECT_EQ(w.list->content().h(), 10000);
    std::size_t children = w.list->content().numChildren();
    w.list->scrollTo(0, 0);
    EXPECT_EQ(w.list->content().numChildren(), children) << "free renderers stay in the content";
}

TEST(InfiniteList, ARendererLearnsListAndItemBeforeItsSizeAndShowsLast) {
    testing_support::WidgetWorld world;
    auto* list = world.stage.addChild(std::make_unique<InfiniteList>(
        world.tweens,
        [] {
            auto r = std::make_unique<Row>();
            // Starts hidden so that a list showing it too early would leave "setData visible" or
            // "resize visible" in the record.
            r->setVisible(false);
            return r;
        },
        100));
    list->resize(200, 300);
    list->setItems(numbers(10));
    Row* r = row(*list, 0);
    ASSERT_GE(r->entry.size(), 3u);
    EXPECT_EQ((std::vector<std::string>(r->entry.begin(), r->entry.begin() + 3)),
              (std::vector<std::string>{"setList", "setData", "resize"}));
    EXPECT_TRUE(r->visible());
    int calls = r->setDataCalls;
    // The view moves to 50 to 350, which still covers cells 0 to 3, so no renderer changes its
    // item.
    list->scrollTo(0, -50);
    EXPECT_EQ(r->setDataCalls, calls) << "a renderer that stays live is only moved";
}

TEST(InfiniteList, SettingItemsScrollsBackAndRefreshesEveryCell) {
    ListWorld w;
    w.list->setSelectedIndex(2);
    w.list->scrollTo(0, -150);
    int changes = 0;
    w.list->signalChange.add([&] { ++changes; });
    // The selection is dropped without a change signal, although index 2 was selected before.
    w.list->setItems(numbers(100));
    EXPECT_EQ(w.list->content().y(), 0);
    EXPECT_EQ(w.list->selectedIndex(), -1);
    EXPECT_EQ(changes, 0);
    for (int i : live(*w.list)) EXPECT_EQ(row(*w.list, i)->item, Value(i));
}

TEST(InfiniteList, SingleSelectionByTap) {
    ListWorld w;
    std::vector<std::string> order;
    w.list->signalChange.add([&] { order.push_back("change"); });
    w.list->signalClick.add([&] { order.push_back("click"); });
    w.list->setItems(numbers(2));
    // The first tap selects item 1 and signals a change before the click. The second leaves the
    // selection as it is and signals the click alone. The third is at y 250, past two items of
    // 100, and clears the selection, which is a change again.
    w.tap({50, 150});
    EXPECT_EQ(w.list->selectedIndex(), 1);
    EXPECT_TRUE(row(*w.list, 1)->selectedShown) << "the renderer sees the new selection in setData";
    w.tap({50, 150});
    w.tap({50, 250});  // below the last item
    EXPECT_EQ(order, (std::vector<std::string>{"change", "click", "click", "change", "click"}));
    EXPECT_EQ(w.list->selectedIndex(), -1);
    EXPECT_FALSE(row(*w.list, 1)->selectedShown);
    EXPECT_TRUE(w.list->isSelected(Value(nullptr))) << "nothing selected equals null";
}

TEST(InfiniteList, MultipleSelectionTogglesAndAlwaysRefreshesTheDeselectedCell) {
    ListWorld w(10);
    w.list->multipleSelection = true;
    int changes = 0;
    w.list->signalChange.add([&] { ++changes; });
    w.tap({50, 50});   // item 0
    w.tap({50, 150});  // item 1
    EXPECT_EQ(w.list->selectedIndices(), (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(w.list->selectedIndex(), 1);
    changes = 0;
    // Deselecting resets the selected index to -1 even while item 1 remains selected, so
    // selectedIndices() is the one to trust in this mode.
    w.tap({50, 50});  // 0 again: deselected, though 1 is the selected index
    EXPECT_EQ(w.list->selectedIndices(), (std::vector<unsigned>{1}));
    EXPECT_EQ(w.list->selectedIndex(), -1);
    EXPECT_FALSE(row(*w.list, 0)->selectedShown) << "the toggled cell is refreshed";
    EXPECT_EQ(changes, 1);
    w.tap({50, 150});  // 1 again, with no selected index left
    EXPECT_TRUE(w.list->selectedIndices().empty());
    EXPECT_FALSE(row(*w.list, 1)->selectedShown);
    EXPECT_EQ(changes, 2) << "deselecting always signals";
    // Selects item 0 so that the replacement below has a cell to deselect and refresh. Scrolling
    // to the top keeps cells 0 and 2 live for row().
    w.tap({50, 50});
    w.list->scrollTo(0, 0);
    changes = 0;
    // With 10 items, 99 is out of range and is left out. The given order is kept, the last valid
    // entry becomes the selected index, and the whole replacement signals once.
    w.list->setSelectedIndices({7, 2, 99});
    EXPECT_EQ(w.list->selectedIndices(), (std::vector<unsigned>{7, 2}));
    EXPECT_EQ(w.list->selectedIndex(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(row(*w.list, 0)->selectedShown);
    EXPECT_TRUE(row(*w.list, 2)->selectedShown);
}

TEST(InfiniteList, CenterAt) {
    testing_support::WidgetWorld world;
    auto* list = world.stage.addChild(std::make_unique<InfiniteList>(
        world.tweens, [] { return std::make_unique<Row>(); }, 100, 10));
    list->resize(200, 400);
    list->setItems(numbers(20));
    // Cells repeat every 110, so item 10 has its middle at 1100 + 50 = 1150. Putting that at half
    // the height of 400 needs y = 200 - 1150 = -950. Item 0 would need +150 and is held at 0.
    list->centerAt(10);
    EXPECT_EQ(list->content().y(), -950);
    list->centerAt(0);
    EXPECT_EQ(list->content().y(), 0);
    list->centerAt(19);
    EXPECT_EQ(list->content().y(), 400 - list->content().h()) << "clamped at the far edge";
}

TEST(InfiniteList, OneWheelNotchMovesOneRow) {
    ListWorld w(100, 10);
    struct Case {
        float delta;
        float y;  // the content's y after the notch, from the top
    };
    // A row is a cell of 100 plus the gap of 10, hence 110 per notch. The list is shared by the
    // cases, so each starts from the top, where a positive delta has nowhere to go.
    for (const Case& c : {Case{-1, -110}, Case{-3, -330}, Case{2, 0}}) {
        SCOPED_TRACE(c.delta);
        w.list->scrollTo(0, 0);
        w.stage.mouseWheel({100, 150}, c.delta);
        EXPECT_FLOAT_EQ(w.list->content().y(), c.y);
    }
}

TEST(InfiniteTiledList, GridColumnsAndTaps) {
    testing_support::WidgetWorld world;
    auto* grid = world.stage.addChild(std::make_unique<InfiniteTiledList>(
        world.tweens, [] { return std::make_unique<Row>(); }, 100, 100, 10));
    grid->resize(300, 400);
    grid->setItems(numbers(5));
    // Two columns take 100 + 10 + 100 = 210; a third would need 320 and the grid is 300 wide. Five
    // items then fill three rows, 3 * 100 + 2 * 10 = 320 high.
    EXPECT_EQ(grid->content().w(), 210);
    EXPECT_EQ(grid->content().h(), 320);
    world.tap({250, 50});
    EXPECT_EQ(grid->selectedIndex(), -1);
    // A gap belongs to the cell before it: 105 / 110 rounds down to column 0.
    world.tap({105, 50});  // in the gap right of the first cell
    EXPECT_EQ(grid->selectedIndex(), 0);
    EXPECT_EQ(grid->getItemRenderer(3)->x(), 110);
    EXPECT_EQ(grid->getItemRenderer(3)->y(), 110);

    auto* narrow = world.stage.addChild(std::make_unique<InfiniteTiledList>(
        world.tweens, [] { return std::make_unique<Row>(); }, 100, 100));
    // Narrower than one cell, so no column fits and no renderer is live.
    narrow->resize(50, 400);
    narrow->setItems(numbers(5));
    EXPECT_TRUE(live(*narrow).empty());
}

TEST(InfiniteCarousel, AllCellsLive) {
    testing_support::WidgetWorld world;
    auto* carousel = world.stage.addChild(std::make_unique<InfiniteCarousel>(
        world.tweens, [] { return std::make_unique<Row>(); }, 120, 10));
    carousel->resize(400, 140);
    carousel->setItems(numbers(4));
    EXPECT_EQ(live(*carousel), (std::vector<int>{0, 1, 2, 3}));
    // Three steps of 120 + 10 put the last cell at 390; its height comes from the carousel, not
    // from the cell size.
    EXPECT_EQ(carousel->getItemRenderer(3)->x(), 390);
    EXPECT_EQ(carousel->getItemRenderer(3)->h(), 140);
}

TEST(InfiniteContainer, NullItemsAndMissingFactory) {
    testing_support::WidgetWorld world;
    auto* list = world.stage.addChild(std::make_unique<InfiniteList>(world.tweens, nullptr, 50));
    list->resize(100, 100);
    list->setItems(numbers(3));  // logged; plain renderers stand in
    // Cells of 50 fill the height of 100 twice, and a third one touches the bottom edge.
    EXPECT_EQ(live(*list).size(), 2u + 1u);
    list->setItems(std::nullopt);
    world.tap({10, 10});
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_TRUE(list->selectedItems().empty());
    EXPECT_EQ(list->selectedItem(), Value(nullptr));
}

TEST(FiniteList, StacksItemsAtTheListWidth) {
    testing_support::WidgetWorld world;
    auto* list = world.stage.addChild(std::make_unique<FiniteList>(world.tweens));
    list->resize(200, 100);
    auto* a = list->addItem(testing_support::box(50, 40));
    auto* b = list->addItem(testing_support::box(50, 80));
    EXPECT_EQ(a->w(), 200);
    // a's height of 40 and the default gap of 10 put b at 50. The content is then 50 + 80 = 130
    // high, more than the list's 100, so the bar shows.
    EXPECT_EQ(b->y(), 50);
    EXPECT_EQ(list->content().h(), 130);
    EXPECT_TRUE(list->scrollbarV().visible());
    list->setW(150);
    EXPECT_EQ(b->w(), 150);
    Container stranger;
    EXPECT_EQ(list->removeItem(&stranger), nullptr);
    // Removing hands the item back to the caller and closes the gap, which moves b to the top; an
    // item of another owner gives null instead.
    auto removed = list->removeItem(a);
    ASSERT_TRUE(removed);
    EXPECT_EQ(list->items().size(), 1u);
    EXPECT_EQ(b->y(), 0);
}
