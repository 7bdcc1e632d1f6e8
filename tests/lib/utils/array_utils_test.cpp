/*
 * Checks the list helpers on Json arrays and on typed lists. Shuffling is made repeatable by
 * passing in a source of fixed rolls, and the comparators from sortOn are called directly as well
 * as through sort, since their answers for missing and mixed values decide the order. shuffle,
 * sort, concat, merge and removeNull change the list they are given; diff, intersect, pluck, sum
 * and mean return a result.
 */
#include "lib/utils/array_utils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using lib::ArrayUtils;
using lib::Json;

// Throws on malformed text, so a typing error in a test's data fails that test instead of
// comparing wrong values.
Json J(const char* text) { return Json::parse(text); }

// A source that hands out the given rolls in turn.
std::function<double()> rolls(std::vector<double> values) {
    // The position is shared because a std::function can be copied, and the copies must go on
    // counting together. The modulo starts the rolls over when they run out; the list must not be
    // empty.
    auto at = std::make_shared<std::size_t>(0);
    return [values, at] { return values[(*at)++ % values.size()]; };
}

TEST(ArrayUtils, ShuffleWithAnInjectedSource) {
    Json empty = Json::array();
    ArrayUtils::shuffle(empty, rolls({0.5}));
    EXPECT_EQ(empty, Json::array());
    Json one = J("[7]");
    ArrayUtils::shuffle(one, rolls({0.5}));
    EXPECT_EQ(one, J("[7]"));

    // Always 0: the first entry travels to the end, the others move forward by one.
    Json list = J("[1,2,3,4,5]");
    ArrayUtils::shuffle(list, [] { return 0.0; });
    EXPECT_EQ(list, J("[2,3,4,5,1]"));

    // Just below 1 picks j = i every time: nothing moves.
    Json same = J("[1,2,3,4]");
    ArrayUtils::shuffle(same, [] { return 0.999999; });
    EXPECT_EQ(same, J("[1,2,3,4]"));

    // i = 3 swaps with floor(0.5 * 4) = 2, i = 2 with floor(0.4 * 3) = 1, i = 1 with 0.
    std::vector<int> ints{10, 20, 30, 40};
    // Step by step: 10,20,40,30, then 10,40,20,30, then 40,10,20,30.
    ArrayUtils::shuffle(ints, rolls({0.5, 0.4, 0.0}));
    EXPECT_EQ(ints, (std::vector<int>{40, 10, 20, 30}));

    // A broken source (1, NaN, negative) still swaps within the list.
    Json guarded = J("[1,2,3]");
    // A roll of 1.0 on three entries would give index 3, one past the end.
    ArrayUtils::shuffle(guarded, rolls({1.0, std::nan(""), -3}));
    EXPECT_EQ(guarded.size(), 3u);
}

TEST(ArrayUtils, SortOnByMember) {
    Json ranking = J(R"([{"name":"a","score":5},{"name":"b","score":12},{"name":"c","score":7}])");
    ArrayUtils::sort(ranking, ArrayUtils::sortOn("score", false));
    EXPECT_EQ(ArrayUtils::pluck(ranking, "name"), J(R"(["b","c","a"])"));

    // Text that holds a number sorts as that number: as text, "100" would come before 20 and 3.
    // The entry itself stays text.
    Json packs = J(R"([{"quantity":"100"},{"quantity":20},{"quantity":3}])");
    ArrayUtils::sort(packs, ArrayUtils::sortOn("quantity"));
    EXPECT_EQ(ArrayUtils::pluck(packs, "quantity"), J(R"([3,20,"100"])"));

    auto asc = ArrayUtils::sortOn("score");
    // The answers are -1, 0 and 1. A missing member gives 1 on either side, so swapping the
    // arguments does not swap the answer.
    EXPECT_EQ(asc(J(R"({"score":1})"), J(R"({"score":2})")), -1);
    EXPECT_EQ(asc(J(R"({"score":2})"), J(R"({"score":"2"})")), 0);
    EXPECT_EQ(asc(J(R"({})"), J(R"({"score":2})")), 1);
    EXPECT_EQ(asc(J(R"({"score":2})"), J(R"({})")), 1);
    EXPECT_EQ(ArrayUtils::sortOn("score", false)(J(R"({"score":1})"), J(R"({"score":2})")), 1);
    EXPECT_EQ(ArrayUtils::sortAscending(Json("b"), Json("a")), 1);
}

TEST(ArrayUtils, SortSurvivesComparisonsThatAreNoOrder) {
    // NaN and missing members answer "greater" both ways; descending makes every such pair
    // "less" both ways. The sort must still finish with every entry kept.
    Json list = Json::array();
    // 67 entries get NaN, 67 a number and 66 no score. Handing std::sort a comparison that
    // contradicts itself is undefined behaviour, so sort() has to cope with it.
    for (int i = 0; i < 200; ++i) {
        Json e = Json::object();
        if (i % 3 == 0) e["score"] = std::numeric_limits<double>::quiet_NaN();
        else if (i % 3 == 1) e["score"] = i;
        list.push_back(e);
    }
    ArrayUtils::sort(list, ArrayUtils::sortOn("score", false));
    EXPECT_EQ(list.size(), 200u);
}

TEST(ArrayUtils, ListOperations) {
    Json list = J("[1,2]");
    // A list argument is opened by one level only: 4 and [5] are added, not 5.
    ArrayUtils::concat(list, Json(3), J("[4,[5]]"));
    EXPECT_EQ(list, J("[1,2,3,4,[5]]"));

    Json merged = nullptr;
    // A null target becomes a list. The number 1 and the text "1" count as different, repeats are
    // dropped, and an argument that is no list is passed over.
    ArrayUtils::merge(merged, J(R"([1,"1",2])"), Json("skipped"), J("[2,3,1]"));
    EXPECT_EQ(merged, J(R"([1,"1",2,3])"));

    // The 5 is no list and is ignored; taken as an empty list it would leave intersect with
    // nothing. Repeats in the first list stay, hence 2 twice.
    EXPECT_EQ(ArrayUtils::diff(J("[1,2,2,3,4]"), J("[2]"), Json(5), J("[4]")), J("[1,3]"));
    EXPECT_EQ(ArrayUtils::intersect(J("[1,2,2,3,4]"), J("[2,3,9]"), Json(5), J("[3,2]")), J("[2,2,3]"));

    EXPECT_EQ(ArrayUtils::pluck(J(R"([{"id":1},null,{"x":2}])"), "id"), J("[1,null,null]"));
    // 1 + 2 + 1 + 0: numeric text and true count, null adds nothing.
    EXPECT_DOUBLE_EQ(ArrayUtils::sum(J(R"([1,"2",true,null])")), 4);
    EXPECT_DOUBLE_EQ(ArrayUtils::mean(J("[1,2,6]")), 3);
    EXPECT_DOUBLE_EQ(ArrayUtils::mean(nullptr), 0);
    EXPECT_DOUBLE_EQ(ArrayUtils::mean(Json::array()), 0);
}

TEST(ArrayUtils, RemoveNullKeepsAbsentEntries) {
    Json list = J("[1,null,2,null]");
    ArrayUtils::removeNull(list);
    EXPECT_EQ(list, J("[1,2]"));

    // Value() is absent, not null, so it stays and moves from index 2 to 1.
    lib::ValueList values{lib::Value(1), lib::Value(nullptr), lib::Value(), lib::Value("x")};
    ArrayUtils::removeNull(values);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_TRUE(values[1].isUndefined());
    EXPECT_EQ(values[2].str(), "x");
}

TEST(ArrayUtils, MergeOfValueListsKeepsObjectsByIdentity) {
    // Equal contents in two separate objects: the repeat of shared is dropped, other is added.
    auto shared = lib::Value::object(std::make_shared<int>(1));
    auto other = lib::Value::object(std::make_shared<int>(1));
    lib::ValueList list{shared};
    ArrayUtils::merge(list, lib::ValueList{shared, other, lib::Value(2)});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[1] == other);
}

}
