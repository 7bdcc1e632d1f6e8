/*
 * Streams levels onto a map and checks what stands there as the runner's distance grows. setup()
 * takes a level and, in story mode, places the goal at once; each update() then gets the distance
 * run, places list entries that have come near, sweeps what lies too far behind and may show a
 * distance banner. An entry's distance is counted from the entry before it, so z values are
 * running sums. The fixture points the shared registry at its own map and generator, which the
 * streamer has no other way to receive.
 */
#include "game/controller/c_level.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/controller/c_map.hpp"
#include "game/g.hpp"
#include "game/model/level/level.hpp"
#include "game/model/level/level_utils.hpp"
#include "game/model/map/elements/bonus.hpp"
#include "game/model/map/elements/coin.hpp"
#include "game/model/map/elements/element_view.hpp"
#include "game/model/map/elements/obstacle.hpp"
#include "game/model/map/map.hpp"
#include "lib/utils/math_pseudo_random.hpp"
#include "support/game/level_files.hpp"
#include "support/game/scoped_registry.hpp"
#include "support/manual_loop.hpp"

namespace {

using game::CLevel;
using game::Element;
using game::ElementClass;
using game::G;
using game::Level;
using game::LevelElement;

// The streamer on a map with null views: what it places, where, and what it sweeps.
class CLevelTest : public ::testing::Test {
protected:
    // Must run before the streamer is used, as the streamer is built without arguments. A failed
    // level load ends the set-up, and the test body is then skipped.
    void SetUp() override {
        ASSERT_TRUE(testing_support::loadPackagedLevels());
        G::map = &map;
        G::cmap = &cmap;
        G::ran = &ran;
    }
    // Puts back the earlier generator, because `ran` dies with the fixture.
    void TearDown() override { G::ran = savedRan; }

    // "class z" of every element on the map, in list order.
    std::vector<std::string> onMap() const {
        std::vector<std::string> rows;
        for (const Element* e : map.elements()) {
            const char* name = "element";
            switch (e->elementClass()) {
                case ElementClass::Coin: name = "coin"; break;
                case ElementClass::Bonus: name = "bonus"; break;
                case ElementClass::Obstacle: name = "obstacle"; break;
                case ElementClass::Goal: name = "goal"; break;
                case ElementClass::Defender: name = "defender"; break;
                case ElementClass::Stretcher: name = "stretcher"; break;
                default: break;
            }
            rows.push_back(std::string(name) + " " + lib::numberToString(e->z));
        }
        return rows;
    }

    testing_support::ManualLoop loop;  // the generator's log timings read its clock
    testing_support::ScopedRegistry registry;
    lib::MathPseudoRandom ran{0};
    // Initialised during construction, so it holds the old pointer before SetUp() replaces it.
    lib::MathPseudoRandom* savedRan = G::ran;
    game::Map map;
    game::MapView view;
    // Keeps to this order: the map and the view have to exist before the controller built on them.
    game::CMap cmap{map, view};
    CLevel streamer;
};

TEST_F(CLevelTest, StoryGoalExistsFromTheStartAndElementsComeWithin1000Ahead) {
    Level tutorial = *Level::getLevel(0);
    // currentLevel() returns the address of this very object, so the level has to outlive the
    // streamer's use of it.
    streamer.setup(tutorial);
    EXPECT_EQ(streamer.currentLevel(), &tutorial);
    EXPECT_EQ(onMap(), std::vector<std::string>{"goal 6050"});

    streamer.update(0);
    EXPECT_EQ(onMap().size(), 1u) << "the first element stands exactly 1000 ahead: not yet";
    // The reach is now 1060, which takes in the coin at 1000 and both obstacles at 1050.
    streamer.update(60);
    EXPECT_EQ(onMap(), (std::vector<std::string>{"goal 6050", "coin 1000", "obstacle 1050", "obstacle 1050"}));
}

TEST_F(CLevelTest, ElementsFallingBehindAreSwept) {
    Level tutorial = *Level::getLevel(0);
    streamer.setup(tutorial);
    // At 1300 the coin at 1000 is exactly 300 behind and still in range; at 1400 it is 400 behind
    // and goes. The goal, placed by setup(), keeps index 0, so rows[1] is the nearest remaining
    // element.
    streamer.update(1300);
    streamer.update(1400);
    std::vector<std::string> rows = onMap();
    EXPECT_EQ(rows[1], "coin 1100") << "300 behind stays; the coin at 1000 and the plots at 1050 are gone";
    for (const Element* e : map.elements()) EXPECT_GE(e->z - 1400, CLevel::REMOVAL_DISTANCE);

    Element* stray = map.elements().back();
    // Comparisons with NaN are false, so a sweep that only asked whether z is too far behind would
    // keep this element.
    stray->z = std::numeric_limits<double>::quiet_NaN();
    streamer.update(1400);
    EXPECT_FALSE(cmap.isOnMap(*stray)) << "an element without a z is swept";
}

// The coins stand at 100, 200 and 500. The turn is the gap between coins divided by 300, so it
// adds 100 / 300 and then 300 / 300; the obstacle at 250 does not break the line.
TEST_F(CLevelTest, CoinLinesTurnAThirdOfARadianPer100UnitsAndRestartAfterSetup) {
    Level level(
        {{"coin", "", 0, 100, 0}, {"coin", "", 0, 100, 0}, {"obstacle", "plot", 0, 50, 0}, {"coin", "", 1, 250, 0}},
        Level::MODE_STORY);
    streamer.setup(level);
    streamer.update(0);
    std::vector<double> angles;
    for (const Element* e : map.elements()) {
        if (e->elementClass() == ElementClass::Coin) angles.push_back(e->angle);
    }
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_DOUBLE_EQ(angles[0], 0);
    EXPECT_DOUBLE_EQ(angles[1], 1.0 / 3);
    EXPECT_DOUBLE_EQ(angles[2], 1.0 / 3 + 3.0 / 3);

    // Empties the map so that the coin found below is a newly placed one: the old first coin also
    // has angle 0 and would pass for it.
    cmap.reset();
    streamer.setup(level);
    streamer.update(0);
    for (const Element* e : map.elements()) {
        if (e->elementClass() == ElementClass::Coin) {
            EXPECT_DOUBLE_EQ(e->angle, 0);
            break;
        }
    }
}

// Entries that place nothing still move z on. The running sums are 100, 100, 150, 150, 250, 240
// and 290, with the goal 50 past the last. The untyped bonus, the empty class and the trampoline
// leave no element, and a negative distance steps back. Lane -1 becomes x -100.
TEST_F(CLevelTest, PlacementByClass) {
    Level level({{"bonus", "", 0, 100, 60},
                 {"bonus", "magnet", -1, 0, 60},
                 {"", "", 0, 50, 0},
                 {"trampoline", "", 0, 0, 0},
                 {"defender", "wall", 0.25, 100, 0},
                 {"defender", "wall", 0.75, -10, 0},
                 {"stretcher", "", 1, 50, 0}},
                Level::MODE_STORY);
    streamer.setup(level);
    streamer.update(0);
    EXPECT_EQ(onMap(),
              (std::vector<std::string>{"goal 340", "bonus 100", "defender 250", "defender 240", "stretcher 290"}));
    const Element* bonus = map.elements()[1];
    EXPECT_EQ(bonus->x, -100);
    EXPECT_EQ(bonus->y, 60);
    EXPECT_EQ(static_cast<const game::Bonus*>(bonus)->type, "magnet");
}

TEST_F(CLevelTest, ArcadeLevelsGoOnBlockAfterBlock) {
    Level arcade({{"coin", "", 0, 1000, 0}, {"coin", "", 0, 100, 0}});
    streamer.setup(arcade);
    EXPECT_TRUE(map.elements().empty()) << "no goal in arcade";
    streamer.update(200);
    EXPECT_EQ(arcade.difficulty, 1) << "the list ran out: the next block is generated";
    EXPECT_GE(game::LevelUtils::length(arcade.elements), Level::DEFAULT_LENGTH);
    // The new block continues from the last placed z.
    double firstZ = 1100 + std::trunc(arcade.elements.front().distance);
    // Brings the first generated element just inside the reach. With a distance of 120.5 it stands
    // at 1220.5, firstZ is 1220, and from 221 it is 999.5 ahead. The two listed coins hold indexes
    // 0 and 1, so it gets index 2.
    streamer.update(firstZ - 999);
    EXPECT_GT(map.elements().size(), 2u);
    EXPECT_EQ(map.elements()[2]->z, 1100 + arcade.elements.front().distance);
}

// A mark has to be passed, not just reached: 100 shows nothing, 100.5 does. The steps share one
// streamer, so their order matters, and one metre is 40 units of z.
TEST_F(CLevelTest, DistanceBannersAtTheMarksOnePerFrame) {
    Level level;
    streamer.setup(level);
    struct Step {
        double metres;
        std::vector<std::string> banners;
    } steps[] = {
        {99, {}},
        {100, {}},
        {100.5, {"showUIEvent distance 100"}},
        {600, {"showUIEvent distance 250"}},  // two marks crossed: the lower first
        {600, {"showUIEvent distance 500"}},
        {600, {}},
        {1000.5, {"showUIEvent distance 1000"}},
        {1600, {"showUIEvent distance 1500"}},
        {2100, {"showUIEvent distance 2000"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.metres);
        // Leaves only this step's calls in the log.
        registry.cui.log.calls.clear();
        streamer.update(s.metres * 40);
        EXPECT_EQ(registry.cui.log.calls, s.banners);
    }
}

}
