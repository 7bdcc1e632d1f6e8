/*
 * Checks how complete levels are put together from stored rows or generated blocks, and how they
 * are scored. A story level is fetched by id: its row gives either a list of patterns or a seed,
 * length and difficulty, and the goal is placed after the layout. An arcade level has no id and
 * grows block by block through extend(). The tests pin exact layouts, and also that a seeded
 * layout does not depend on where the random sequence stood before, while the power-ups do.
 */
#include "game/model/level/level.hpp"

#include <gtest/gtest.h>

#include "game/controller/c_powerup.hpp"
#include "game/g.hpp"
#include "game/model/level/level_generator.hpp"
#include "game/model/level/level_pattern.hpp"
#include "game/model/level/level_utils.hpp"
#include "lib/utils/math_pseudo_random.hpp"
#include "support/game/level_files.hpp"
#include "support/game/scoped_registry.hpp"
#include "support/manual_loop.hpp"

namespace {

using game::G;
using game::Level;
using testing_support::placedRows;

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testing_support::loadPackagedLevels()); }

    testing_support::ManualLoop loop;  // the generator's log timings read its clock
    testing_support::ScopedRegistry registry;
    // Tests that need to control or read the sequence put this in G::ran themselves; the others
    // leave G::ran as they find it.
    lib::MathPseudoRandom ran{0};
    // Initialized after registry, in declaration order, so it holds the pointer in force once the
    // registry is set up.
    lib::MathPseudoRandom* savedRan = G::ran;
    void TearDown() override { G::ran = savedRan; }
};

// The tutorial: two token lines with plots to dodge, a jump line, a stretcher, the goalkeeper.
TEST_F(LevelTest, TutorialLevelComesOutAsDesigned) {
    std::optional<Level> level = Level::getLevel(0);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->id, 0);
    EXPECT_EQ(level->mode, Level::MODE_STORY);
    // A row gives the class, a type after the colon if there is one, the lane, the running
    // position and a height when it is not 0. "bonus 0 3775 y60" therefore floats 60 high, 75 past
    // the coin at 3700.
    const std::vector<std::string> expected = {
        "coin -1 1000",          "obstacle:plot 1 1050",  "obstacle:plot 0 1050",  "coin -1 1100",
        "coin -1 1200",          "coin -1 1300",          "obstacle:plot 1 1350",  "obstacle:plot 0 1350",
        "coin -1 1400",          "coin -1 1500",          "coin -1 1600",          "obstacle:plot 1 1650",
        "obstacle:plot 0 1650",  "coin -1 1700",          "spacer 0 2200",         "coin 0 2300",
        "obstacle:plot -1 2350", "obstacle:plot 1 2350",  "coin 0 2400",           "coin 0 2500",
        "coin 0 2600",           "obstacle:plot -1 2650", "obstacle:plot 1 2650",  "coin 0 2700",
        "coin 0 2800",           "coin 0 2900",           "obstacle:plot -1 2950", "obstacle:plot 1 2950",
        "coin 0 3000",           "spacer 0 3500",         "coin 0 3600",           "coin 0 3700 y40",
        "bonus 0 3775 y60",      "coin 0 3800 y60",       "obstacle:plot -1 3850", "obstacle:plot 0 3850",
        "obstacle:plot 1 3850",  "coin 0 3900 y40",       "coin 0 4000",           "spacer 0 4500",
        "coin 0 4600",           "coin 0 4700",           "stretcher 0 4750",      "coin 0 4800",
        "coin 0 4900",           "coin 0 5000",           "defender:goal 0 6000",
    };
    // Order matters as well as position: elements at the same position, such as the two plots at
    // 1050, must keep the order of their pattern.
    EXPECT_EQ(placedRows(level->elements), expected);
}

// Level 1 as its shipped seed lays it out on the frozen table (difficulty 0: training only).
TEST_F(LevelTest, SeededStoryLevelOneComesOutTheSameEveryTime) {
    // The coins at lane -0.5 or at a new lane's edge come from joining coin lines. Between lane 0
    // at 1400 and lane -1 at 1600, a link coin stands at -0.5 and 1500. The bonuses have no type,
    // as no power-up was placed in them.
    const std::vector<std::string> expected = {
        "coin 0 1000",
        "coin 0 1100 y40",
        "coin 0 1200 y60",
        "defender:injured 0 1250",
        "bonus 1 1250",
        "coin 0 1300 y40",
        "coin 0 1400",
        "coin -0.5 1500",
        "coin -1 1600",
        "coin -1 1700 y40",
        "bonus -1 1775 y60",
        "coin -1 1800 y60",
        "obstacle:plot 1 1850",
        "obstacle:plot -1 1850",
        "obstacle:plot 0 1850",
        "coin -1 1900 y40",
        "coin -1 2000",
        "coin -0.5 2100",
        "coin 0 2200",
        "coin 0 2300 y40",
        "coin 0 2400 y60",
        "defender:injured 0 2450",
        "bonus -1 2450",
        "coin 0 2500 y40",
        "coin 0 2600",
        "coin 0 2700",
        "coin 0 2800",
        "coin 0 2900",
        "coin -0.5 3000",
        "coin -1 3100",
        "defender:block 0 3150",
        "bonus 1 3150",
        "coin -1 3200",
        "coin -0.5 3300",
        "coin 0 3400",
        "coin 0 3500",
        "coin 0 3600",
        "coin 0 3700",
        "obstacle:plot 1 3700",
        "obstacle:plot -1 3700",
        "bonus -1 3700 y60",
        "coin 0 3800",
        "obstacle:plot 0 4100",
        "obstacle:plot 1 4100",
        "bonus 1 4100 y60",
        "obstacle:plot -1 4100",
        "spacer 1 4200",
        "coin 0 4300",
        "coin 0 4400 y40",
        "bonus 0 4475 y60",
        "coin 0 4500 y60",
        "obstacle:plot -1 4550",
        "obstacle:plot 0 4550",
        "obstacle:plot 1 4550",
        "coin 0 4600 y40",
        "coin 0 4700",
        "coin -0.5 4800",
        "coin -1 4900",
        "coin -1 5000 y40",
        "coin -1 5100 y60",
        "defender:injured -1 5150",
        "bonus 0 5150",
        "coin -1 5200 y40",
        "coin -1 5300",
        "obstacle:plot -1 5600",
        "obstacle:plot 0 5600",
        "bonus 0 5600 y60",
        "obstacle:plot 1 5600",
        "spacer 0 5700",
        "coin 0 5800",
        "coin 0 5900",
        "coin -0.5 6000",
        "coin -1 6100",
        "defender:block 0 6150",
        "bonus 1 6150",
        "coin -1 6200",
        "coin -0.5 6300",
        "coin 0 6400",
        "defender:goal 0 7400",
    };
    // The second round shows that fetching the level sets the sequence back to the row's seed and
    // does not continue from the first play.
    for (int play = 0; play < 2; ++play) {
        std::optional<Level> level = Level::getLevel(1);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->difficulty, 0);
        EXPECT_EQ(placedRows(level->elements), expected);
    }
}

TEST_F(LevelTest, StarThresholds) {
    Level tutorial = *Level::getLevel(0);
    EXPECT_EQ(tutorial.scoreSteps(), (std::array<double, 3>{0, 0, 0}));
    // With all three steps at 0, a score of 0 already reaches the last one, so the tutorial gives
    // three stars to anybody who finishes with no points.
    EXPECT_EQ(tutorial.scoreStep(0), 3u);

    // A copy with another id has the same elements, which shows that the zero thresholds belong to
    // id 0 and not to the layout.
    Level five = tutorial;
    five.id = 5;
    double m = five.scoreMax();
    // The steps are 30 and 45 percent of the maximum. For a maximum of 380 they would be 114 and
    // 171.
    EXPECT_EQ(five.scoreSteps(), (std::array<double, 3>{0, m * 0.5 * 0.6, m * 0.5 * 0.9}));
    struct Case {
        double score;
        std::uint32_t stars;
    } cases[] = {{0, 1}, {m * 0.3 - 1, 1}, {m * 0.3, 2}, {m * 0.45, 3}, {m, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // A step counts as reached when the score equals it: m * 0.3 gives two stars and one point
        // less gives one. The first step is 0, so a score of 0 still gives one star.
        EXPECT_EQ(five.scoreStep(c.score), c.stars);
    }
}

TEST_F(LevelTest, ScoreMaxCountsDistanceTokensAndTackles) {
    // Tutorial: 6000 units, 26 tokens (link tokens included), no tackles.
    Level tutorial = *Level::getLevel(0);
    // 120 for the distance and 260 for the tokens, 380 in all. The bonus in the jump line adds
    // nothing.
    EXPECT_DOUBLE_EQ(tutorial.scoreMax(), 6000 * 0.02 + 26 * 10);
    // The streaker has distance 0, so the four elements cover 300 units. That gives 6 for the
    // distance and 800 for the encounters.
    Level custom({{"defender", "block", 0, 100, 0},
                  {"referee", "", 0, 100, 0},
                  {"streaker", "", 0, 0, 0},
                  {"defender", "tackle", 0, 100, 0}});
    EXPECT_DOUBLE_EQ(custom.scoreMax(), 300 * 0.02 + 100 + 200 + 500);
}

TEST_F(LevelTest, UnknownIdGivesNoLevel) { EXPECT_FALSE(Level::getLevel(100000)); }

TEST_F(LevelTest, SeededRowWithoutSeedIsTheGoalAlone) {
    // Replaces the loaded level rows for this test; SetUp loads the packaged ones again for the
    // next.
    Level::onLoad(lib::Json::parse(R"({"3": {"seed": 0, "length": 5600, "difficulty": 0}})"));
    std::optional<Level> level = Level::getLevel(3);
    ASSERT_TRUE(level);
    // The requested length of 5600 is not filled in any other way when the seed is 0. The goal is
    // then the first element and stands at the start distance.
    EXPECT_EQ(placedRows(level->elements), std::vector<std::string>{"defender:goal 0 1000"});
}

TEST_F(LevelTest, UnknownPatternInAListIsSkipped) {
    Level::onLoad(lib::Json::parse(R"({"1": {"patterns": [{"n": "nothing"}, {"n": "defender", "l": 1}]}})"));
    // The unknown name leaves no gap: the defender, second in the list, takes the start position
    // 1000, and the goal follows 1000 later.
    EXPECT_EQ(placedRows(Level::getLevel(1)->elements),
              (std::vector<std::string>{"defender:block 1 1000", "defender:goal 0 2000"}));
}

TEST_F(LevelTest, SeededLayoutIsTheSameEveryPlayAndTheSequenceIsRandomizedAfterIt) {
    G::ran = &ran;
    Level::onLoad(lib::Json::parse(R"({"12": {"seed": 777, "length": 7400, "difficulty": 1.4}})"));
    // Fixes where randomize() lands, so the position after the layout can be checked: 0.5 leads to
    // 2500.
    ran.setRandomSource([] { return 0.5; });
    std::vector<game::LevelElement> first = Level::getLevel(12)->elements;
    EXPECT_EQ(ran.randomSeed(), 2500) << "randomize() ran after the layout and drew nothing after it";
    // Moves the sequence elsewhere before the second play. If the layout used the current position
    // and not the row's seed, the two lists would differ.
    ran.setRandomSeed(4321);
    std::vector<game::LevelElement> second = Level::getLevel(12)->elements;
    EXPECT_EQ(first, second);
    // The goal's 1000 comes on top of the requested 7400. The layout may run past the request,
    // because patterns are placed whole.
    EXPECT_GE(game::LevelUtils::length(first), 7400 + 1000);
    EXPECT_EQ(first.front().distance, Level::START_DISTANCE);
}

// The same layout at every play; the power-ups follow the random position taken after it.
TEST_F(LevelTest, PowerupsArePlacedAfterTheLayoutFromARandomPosition) {
    G::ran = &ran;
    game::Powerup bonus("bonus"), boots("boots"), magnet("magnet");
    game::CPowerup powerups;
    // The list holds plain pointers to the three local power-ups, which are declared first and so
    // outlive the controller.
    powerups.list = {&bonus, &boots, &magnet};
    G::cpowerup = &powerups;
    Level::onLoad(lib::Json::parse(R"({"40": {"seed": 4242, "length": 13000, "difficulty": 7}})"));

    // Plays the level with randomize() landing at a chosen place, which is the one input that
    // differs between the plays.
    auto play = [&](double position) {
        ran.setRandomSource([position] { return position; });
        return Level::getLevel(40)->elements;
    };
    // Takes its list by value, so clearing the types leaves the caller's level intact for the
    // later checks.
    auto withoutTypes = [](std::vector<game::LevelElement> list) {
        for (auto& e : list) {
            if (e.className == "bonus") e.type.clear();
        }
        return list;
    };
    // Adds up the distances of all elements, not just the bonuses, to get each power-up's real
    // position. A result entry pairs the type with that position.
    auto placedPowerups = [](const std::vector<game::LevelElement>& list) {
        std::vector<std::string> out;
        double z = 0;
        for (const auto& e : list) {
            z += e.distance;
            if (e.className == "bonus" && !e.type.empty()) out.push_back(e.type + "@" + lib::numberToString(z));
        }
        return out;
    };
    std::vector<game::LevelElement> a = play(0.1), b = play(0.1), c = play(0.7);
    EXPECT_EQ(a, b) << "the same position gives the same power-ups";
    EXPECT_EQ(withoutTypes(a), withoutTypes(c)) << "the layout does not depend on the position";
    // Without this, the next check could not tell moved power-ups from a level that has none in
    // one of the plays.
    EXPECT_FALSE(placedPowerups(a).empty());
    EXPECT_NE(placedPowerups(a), placedPowerups(c));
}

TEST_F(LevelTest, ArcadeLevelStartsAt1000AndExtendsAtGrowingDifficulty) {
    G::ran = &ran;
    Level arcade = Level::generate();
    EXPECT_EQ(arcade.mode, Level::MODE_ARCADE);
    EXPECT_EQ(arcade.id, -1);
    ASSERT_FALSE(arcade.elements.empty());
    // The first block starts at the same distance as a story level, which gives the runner a clear
    // stretch.
    EXPECT_EQ(arcade.elements.front().distance, 1000);
    EXPECT_GE(game::LevelUtils::length(arcade.elements), 10000);

    // Drops the elements already handed out, so what is in the list after extend() is the new
    // block alone.
    arcade.purge();
    EXPECT_TRUE(arcade.elements.empty());
    arcade.extend();
    EXPECT_EQ(arcade.difficulty, 1);
    EXPECT_GE(game::LevelUtils::length(arcade.elements), 10000);
    // Only the very first block may be given the start distance. Applying it again would open a
    // gap of 1000 units in the middle of a run.
    EXPECT_NE(arcade.elements.front().distance, 1000) << "a later block keeps its own first distance";

    Level story = *Level::getLevel(0);
    std::size_t count = story.elements.size();
    // Must leave a story level unchanged in both elements and difficulty, since its goal is
    // already the last element.
    story.extend();
    EXPECT_EQ(story.elements.size(), count) << "only arcade levels extend";
    EXPECT_EQ(story.difficulty, 0);
}

TEST_F(LevelTest, GenerateStoryWritesARowAtTheCurrentPosition) {
    G::ran = &ran;
    ran.setRandomSeed(1234);
    // The seed written is the position set above, so the row can later replay the layout from
    // there. The leading line break and tab and the closing comma let rows be joined inside a
    // larger JSON object.
    EXPECT_EQ(Level::generateStory(8), "\n\t\"8\": {\"seed\":1234,\"length\":6600.0,\"difficulty\":0.6},");
}

}
