/*
 * Checks how a generator turns difficulty, entry weights and a seeded random sequence into lists
 * of level elements. The fixture loads the packaged level tables and puts its own random source in
 * G::ran, so picks, lanes and mirrors can be replayed by setting the seed. Tests that need special
 * data replace the generator table through onLoad and fetch the generator by name afterwards.
 * Direct picks with random() follow a setup() for the difficulty, while generate() takes the
 * difficulty itself.
 */
#include "game/model/level/level_generator.hpp"

#include <gtest/gtest.h>

#include <set>

#include "game/g.hpp"
#include "game/model/level/level_pattern.hpp"
#include "game/model/level/level_utils.hpp"
#include "lib/utils/math_pseudo_random.hpp"
#include "support/game/level_files.hpp"
#include "support/game/scoped_registry.hpp"

namespace {

using game::G;
using game::LevelGenerator;
using game::LevelUtils;

class LevelGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::loadPackagedLevels());
        G::ran = &ran;
    }
    void TearDown() override { G::ran = saved; }

    testing_support::ScopedRegistry registry;
    lib::MathPseudoRandom ran{0};
    // Read while the fixture is constructed, before SetUp puts ran in G::ran. TearDown restores it
    // before the members are destroyed, so G::ran doesn't keep pointing at a dead object.
    lib::MathPseudoRandom* saved = G::ran;
};

TEST(LevelGeneratorItem, WeightGrowsInWithDifficulty) {
    struct Case {
        double weight, min, max, difficulty, expected;
    } cases[] = {
        {2, 1, 3, 0, 0},       {2, 1, 3, 1, 2.0 / 3}, {2, 1, 3, 3, 2},     {2, 1, 3, 9, 2},         {0.2, 2, 0, 1, 0},
        {0.2, 2, 0, 1.5, 0.1}, {0.2, 2, 0, 2, 0.2},   {0.5, 0, 0, 0, 0.5}, {3, 5, 12, 4.5, 0.1875},
    };
    // The expected values follow weight * (difficulty - min + 1) / (max - min + 1), held between 0
    // and the weight. For weight 3, range 5..12 and difficulty 4.5 that is 3 * 0.5 / 8 = 0.1875. A
    // max below min counts as equal to min, so 0.2 with 2..0 at 1.5 gives 0.2 * 0.5 = 0.1.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weight << " " << c.min << ".." << c.max << " at " << c.difficulty);
        game::LevelGeneratorItem item("x", c.weight, c.min, c.max);
        item.setup(c.difficulty);
        EXPECT_NEAR(item.calculatedWeight, c.expected, 1e-12);
    }
}

TEST_F(LevelGeneratorTest, AtDifficultyZeroMainOnlyPicksTraining) {
    LevelGenerator* main = LevelGenerator::getGenerator("main");
    main->setup(0);
    // With one weighted entry the same name has to come back each time, so the rule against
    // repeats must give way here.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(main->random(), "training");
}

TEST_F(LevelGeneratorTest, TrainingNeverRepeatsWithinOneCall) {
    LevelGenerator* training = LevelGenerator::getGenerator("training");
    for (double difficulty : {0.0, 1.0, 4.0}) {
        training->setup(difficulty);
        // Starts empty for each difficulty, so a repeat across two setup() calls is not counted as
        // a failure.
        std::string last;
        for (int i = 0; i < 200; ++i) {
            std::string pick = training->random();
            EXPECT_NE(pick, last);
            last = pick;
        }
    }
}

TEST_F(LevelGeneratorTest, TwoWeightedEntriesAlternateAfterTheFirstPick) {
    LevelGenerator* main = LevelGenerator::getGenerator("main");
    main->setup(0.6);
    std::string first = main->random();
    for (int i = 0; i < 20; ++i) {
        std::string next = main->random();
        // Barring a repeat leaves one candidate out of two, which makes the order strict after the
        // first pick.
        EXPECT_NE(next, first);
        EXPECT_TRUE(next == "match" || next == "training");
        first = next;
    }
}

TEST_F(LevelGeneratorTest, SameSeedSameList) {
    for (double difficulty : {0.0, 2.0, 9.0}) {
        SCOPED_TRACE(difficulty);
        ran.setRandomSeed(99);
        std::vector<game::LevelElement> a = LevelGenerator::getGenerator("main")->generate(8000, difficulty);
        // The first generate() moved the sequence on, so the seed is set again to give both lists
        // the same draws.
        ran.setRandomSeed(99);
        std::vector<game::LevelElement> b = LevelGenerator::getGenerator("main")->generate(8000, difficulty);
        EXPECT_EQ(a, b);
        EXPECT_GE(LevelUtils::length(a), 8000);
    }
}

// The draws of one step: lane (only away from the middle), pick, then the pattern's mirror.
TEST_F(LevelGeneratorTest, DrawsInOrder) {
    lib::Json generators = {{"main", {{{"name", "plot"}, {"weight", 1}}}}};
    LevelGenerator::onLoad(generators);
    ran.setRandomSeed(0);
    std::vector<game::LevelElement> list = LevelGenerator::getGenerator("main")->generate(800, 0);
    // Two steps: lane 0 -> side (draw), pick, mirror; side -> 0 (no draw), pick, mirror.
    EXPECT_EQ(ran.randomSeed(), 5);
    // The plot pattern has four elements, and two steps place it twice.
    EXPECT_EQ(list.size(), 8u);
}

TEST_F(LevelGeneratorTest, DataThatCannotAdvanceStopsAtTheCap) {
    // The streaker pattern has length 0, so the list never gets nearer to 10000 and the step cap
    // has to end the loop, with one element added per step.
    LevelGenerator::onLoad(lib::Json::parse(R"({"main": [{"name": "streaker", "weight": 1}]})"));
    std::vector<game::LevelElement> list = LevelGenerator::getGenerator("main")->generate(10000, 0);
    EXPECT_EQ(list.size(), static_cast<std::size_t>(LevelGenerator::MAX_STEPS));
}

TEST_F(LevelGeneratorTest, NestedCyclesStopAtTheDepthLimit) {
    LevelGenerator::onLoad(
        lib::Json::parse(R"({"main": [{"name": "a", "weight": 1}], "a": [{"name": "main", "weight": 1}]})"));
    // main and a name each other and no pattern is ever reached, so the result is an empty list
    // instead of endless recursion.
    EXPECT_TRUE(LevelGenerator::getGenerator("main")->generate(10000, 0).empty());
}

TEST_F(LevelGeneratorTest, PowerupsGoOnlyIntoUntypedSlotsPastTheSpacing) {
    using E = game::LevelElement;
    std::vector<E> list;
    for (int i = 0; i < 40; ++i) list.push_back({"bonus", "", 0, 500, 0});
    list.push_back({"bonus", "boots", 0, 500, 0});
    std::vector<E> none = list;
    LevelUtils::addPowerups(none, 3000, {});
    EXPECT_EQ(none, list) << "no visible power-ups, no power-up";

    ran.setRandomSeed(10);
    LevelUtils::addPowerups(list, 3000, {"bonus", "boots", "magnet"});
    // The spacing count begins at half of 3000. The first slot that may be filled is index 4,
    // where the count is 1500 + 4 * 500 = 3500; after a placement seven empty slots are needed to
    // pass 3000 again.
    double counter = 1500;
    int placed = 0;
    // Leaves out the last slot, which had its type before the call and says nothing about spacing.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (!list[i].type.empty()) {
            EXPECT_GT(counter, 3000) << "slot " << i;
            counter = 0;
            ++placed;
        } else {
            counter += 500;
        }
    }
    EXPECT_GT(placed, 0);
    EXPECT_EQ(list.back().type, "boots") << "a typed slot keeps its type";
}

TEST_F(LevelGeneratorTest, StoryRowsListPatternsWithLanesAndMirrors) {
    ran.setRandomSeed(5);
    lib::Json rows = LevelGenerator::getGenerator("main")->generateStory(3000, 0);
    ASSERT_TRUE(rows.is_array());
    ASSERT_FALSE(rows.empty());
    for (const lib::Json& row : rows) {
        EXPECT_TRUE(game::LevelPattern::find(row["n"].get<std::string>()));
        EXPECT_TRUE(row["r"] == 0 || row["r"] == 1);
    }
}

}
