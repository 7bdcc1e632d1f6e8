/*
 * Checks the pattern pool and the lane and list helpers that level layouts are built from.
 * Patterns are read from the packaged level file; find() gives a look at the pooled entry, while
 * getPattern() hands out a copy that setup() may move to a lane or mirror according to its flags.
 * The helper tests cover wrapping a lane and joining lists, and they need no loaded data.
 */
#include "game/model/level/level_pattern.hpp"

#include <gtest/gtest.h>

#include "game/model/level/level_utils.hpp"
#include "support/game/level_files.hpp"
#include "support/game/scoped_registry.hpp"

namespace {

using game::LevelPattern;
using game::LevelUtils;

// Reads the lanes in element order, so one vector comparison checks a whole placement.
std::vector<double> lanes(const LevelPattern& p) {
    std::vector<double> out;
    for (const game::LevelElement& e : p.elements) out.push_back(e.lane);
    return out;
}

class LevelPatternTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testing_support::loadPackagedLevels()); }
    testing_support::ScopedRegistry registry;
};

TEST_F(LevelPatternTest, ShippedFileHas32PatternsWithTheirLengths) {
    // Guards against entries being lost or added in the shipped file; the table below then samples
    // lengths and flags.
    EXPECT_EQ(LevelPattern::poolSize(), 32u);
    struct Case {
        const char* name;
        double length;
        std::uint32_t flags;
    } cases[] = {
        {"empty", 500, 0},
        {"plotZigZag", 700, LevelPattern::FIXED | LevelPattern::REVERSIBLE},
        {"defenderCoinDodge", 700, LevelPattern::REVERSIBLE | LevelPattern::AUTOREVERSE},
        {"constructionLineDefender", 1200, LevelPattern::FIXED | LevelPattern::REVERSIBLE},
        {"streaker", 0, 0},
        {"wall", 400, LevelPattern::REVERSIBLE | LevelPattern::AUTOREVERSE},
        {"goal", 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelPattern* p = LevelPattern::find(c.name);
        ASSERT_NE(p, nullptr);
        // Exact comparison of doubles works here because the lengths are sums of small whole
        // numbers.
        EXPECT_EQ(p->length, c.length);
        EXPECT_EQ(p->flags, c.flags);
    }
}

// Where a pattern's written lanes end up for a placement lane and a mirror flag.
TEST_F(LevelPatternTest, PlacementByFlags) {
    struct Case {
        const char* name;
        double lane;
        bool reverse;
        std::vector<double> expected;
    } cases[] = {
        // No flags: shifted and wrapped; the mirror flag does nothing.
        {"plot", 0, false, {-1, 0, 1, 0}},
        {"plot", 1, false, {0, 1, -1, 1}},
        {"plot", -1, true, {1, -1, 0, -1}},
        // REVERSIBLE: shifted, then mirrored exactly when asked.
        {"plotCoinLine", 1, false, {1, 1, 0, -1, -1, 1}},
        {"plotCoinLine", 1, true, {-1, -1, 0, 1, 1, -1}},
        // FIXED + REVERSIBLE: never shifted, mirrored when asked.
        {"wheelX", 1, false, {-1, 1, 0, 1, -1, 1}},
        {"wheelX", -1, true, {1, -1, -0.0, -1, 1, -1}},
        // AUTOREVERSE + REVERSIBLE: keeps its written lanes at any lane, mirrors only when asked.
        {"defenderCoinDodge", 1, false, {0, 0, 0.5, 1, 0, -1, 1, 0.5, 0}},
        {"defenderCoinDodge", -1, true, {-0.0, -0.0, -0.5, -1, -0.0, 1, -1, -0.5, -0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.lane) + (c.reverse ? " mirrored" : ""));
        std::optional<LevelPattern> p = LevelPattern::getPattern(c.name);
        ASSERT_TRUE(p);
        // For plot, written as -1 0 1 0, lane 1 gives 0 1 2 1, and the 2 wraps to -1. The shift
        // comes before the mirror: plotCoinLine at lane 1 is first 1 1 0 -1 -1 1 and then has its
        // signs flipped.
        p->setup(c.lane, c.reverse);
        // Negating a middle lane gives -0.0, which compares equal to 0, so the sign of a zero in
        // the table is not checked.
        EXPECT_EQ(lanes(*p), c.expected);
        // A mirror request on a pattern without REVERSIBLE must read as not mirrored, as for plot
        // at lane -1.
        EXPECT_EQ(p->mirrored(), c.reverse && (p->flags & LevelPattern::REVERSIBLE));
    }
}

TEST_F(LevelPatternTest, UsersGetClonesAndThePoolNeverChanges) {
    std::optional<LevelPattern> p = LevelPattern::getPattern("plot");
    p->setup(1, false);
    // The copy was shifted to lane 1, yet the pooled entry still has its written lanes. A shared
    // entry would carry one placement's shift into the next.
    EXPECT_EQ(lanes(*LevelPattern::find("plot")), (std::vector<double>{-1, 0, 1, 0}));
    EXPECT_FALSE(LevelPattern::getPattern("noSuchPattern"));
}

TEST_F(LevelPatternTest, LowQualityDevicesGetTheLiteWall) {
    registry.game.setQualityLevel(1);
    std::optional<LevelPattern> lite = LevelPattern::getPattern("wall");
    EXPECT_EQ(lite->name, "wall_lite");
    // The same length as the full wall, so swapping the pattern does not move what follows it.
    EXPECT_EQ(lite->length, 400);
    registry.game.setQualityLevel(2);
    EXPECT_EQ(LevelPattern::getPattern("wall")->name, "wall");
}

TEST_F(LevelPatternTest, WallMiddleDefendersStandTenUnitsNearer) {
    std::optional<LevelPattern> wall = LevelPattern::getPattern("wall");
    // Positions are running sums of the distances. Going from 300 to 290 takes a distance of -10
    // and the last defender takes +10 to return to 300, so distances may be negative.
    std::vector<std::string> rows = testing_support::placedRows(wall->elements);
    EXPECT_EQ(rows, (std::vector<std::string>{"bonus -1 300", "defender:wall -0.25 300", "defender:wall 0.25 290",
                                              "defender:wall 0.75 290", "defender:wall 1.25 300", "spacer 0 400"}));
}

TEST_F(LevelPatternTest, FileEntriesReadLeniently) {
    LevelPattern p;
    // Unknown or non-text flags are dropped and a numeric class reads as empty. The lane given as
    // text "0.5" is still parsed, while the distance "x" becomes 0, so the length is 0 + 20 = 20.
    p.fromJSON(lib::Json::parse(R"([["FIXED", "BOGUS", 3], {"c": 5, "t": "plot", "l": "0.5", "d": "x"}, {"d": 20}])"));
    EXPECT_EQ(p.flags, LevelPattern::FIXED);
    ASSERT_EQ(p.elements.size(), 2u);
    EXPECT_EQ(p.elements[0].className, "");
    EXPECT_EQ(p.elements[0].type, "plot");
    EXPECT_EQ(p.elements[0].lane, 0.5);
    EXPECT_EQ(p.elements[0].distance, 0);
    EXPECT_EQ(p.length, 20);
}

TEST(LevelUtils, ModLaneWrapsIntoThreeLanes) {
    struct Case {
        double in, out;
    } cases[] = {{2, -1}, {-2, 1}, {-1, -1}, {0, 0}, {1, 1}, {1.5, 1.5}, {0.5, 0.5}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // Whole lanes past the edge move by three, so 2 becomes -1 and 3 becomes 0. A value of 1.5
        // stays as it is, which leaves room for elements standing slightly outside a lane.
        EXPECT_EQ(LevelUtils::modLane(c.in), c.out);
    }
}

TEST(LevelUtils, ConcatJoinsCoinLinesWithALinkCoin) {
    using E = game::LevelElement;
    std::vector<E> list = {{"coin", "", -1, 100, 0}};
    LevelUtils::concat(list, std::vector<E>{{"coin", "", 1, 100, 40}, {"obstacle", "plot", 0, 0, 0}});
    ASSERT_EQ(list.size(), 4u);
    // The link takes the middle of the lanes -1 and 1 and stays on the ground, although the coin
    // after it is at height 40. It has a distance of 100 of its own, so joining lengthens the
    // list.
    EXPECT_EQ(list[1], (E{"coin", "", 0, 100, 0}));
    LevelUtils::concat(list, std::vector<E>{{"coin", "", 0, 100, 0}});
    EXPECT_EQ(list.size(), 5u) << "no link after a non-coin";
    std::vector<E> empty;
    // An empty target has no last element to compare with, so the five elements are copied without
    // a link.
    LevelUtils::concat(empty, list);
    EXPECT_EQ(empty.size(), 5u);
    // Four coins at 100 each, the link among them, plus the obstacle at distance 0.
    EXPECT_EQ(LevelUtils::length(empty), 400);
    // Replaces the first distance instead of adding to it: the 100 becomes 1000.
    EXPECT_EQ(LevelUtils::setStart(empty, 1000).front().distance, 1000);
}

}
