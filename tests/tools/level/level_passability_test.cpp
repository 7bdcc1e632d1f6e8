/*
 * Checks the passability checker against small hand-made layouts and the packaged tutorial. Each
 * hand-made case writes its elements with absolute positions, layout() turns them into the
 * relative distances that LevelElement holds, and check() then says whether a way through exists.
 * When it finds none, the result also carries what blocked the way and at which z, which the
 * failure messages print and one test checks directly. The tutorial test takes its elements from
 * the packaged level data instead, so it needs a registry and a successful load before it can ask
 * for the level.
 */
#include "level/level_passability.hpp"
#include "level/level_replay.hpp"

#include <gtest/gtest.h>

#include "game/g.hpp"
#include "game/model/level/level.hpp"
#include "game/model/level/level_data.hpp"
#include "game/model/level/level_store.hpp"
#include "support/game/scoped_registry.hpp"

namespace {

using game::LevelElement;
using tools::LevelPassability;

// The hand-made cases and the blocked-position test share these speeds. The gaps in the layouts
// are judged at them, so a change here can turn a case from passable to blocked or back.
constexpr tools::RunnerSpeeds kStory0{400, 450, 0.01};

struct Placed {
    const char* what;  // class[:type]
    double lane;
    double z;
};

// A level from elements at absolute z, in order.
std::vector<LevelElement> layout(std::initializer_list<Placed> placed) {
    // Each distance counts from the element before it, and the first from zero. Positions 1500,
    // 1500, 1600 become 1500, 0, 100. A position behind the previous one gives a negative
    // distance: 1500 then 1490 gives -10, which the defender wall case relies on.
    std::vector<LevelElement> out;
    double last = 0;
    for (const Placed& p : placed) {
        std::string what = p.what;
        auto colon = what.find(':');
        LevelElement e;
        // Without a colon the find gives npos, so substr takes the whole text: "coin" becomes the
        // class and the type keeps its default. "obstacle:wheel" splits into "obstacle" and
        // "wheel".
        e.className = what.substr(0, colon);
        if (colon != std::string::npos) e.type = what.substr(colon + 1);
        e.lane = p.lane;
        e.distance = p.z - last;
        last = p.z;
        out.push_back(e);
    }
    return out;
}

TEST(LevelPassability, HandMadeLayouts) {
    // Several cases come in pairs that differ mainly in room, to hold the limit from both sides:
    // the free lane swapping sides after 100 is blocked but after 400 is passable, and a slide 40
    // after a jumped row is blocked but 200 after it is passable.
    struct Case {
        const char* name;
        std::vector<LevelElement> elements;
        bool passable;
    } cases[] = {
        {"nothing", layout({{"coin", 0, 1000}}), true},
        {"wheels on every lane",
         layout({{"obstacle:wheel", -1, 1500}, {"obstacle:wheel", 0, 1500}, {"obstacle:wheel", 1, 1500}}), false},
        {"plots on every lane are jumped",
         layout({{"obstacle:plot", -1, 1500}, {"obstacle:plot", 0, 1500}, {"obstacle:plot", 1, 1500}}), true},
        {"one free lane", layout({{"obstacle:wheel", 0, 1500}, {"obstacle:sign", 1, 1500}}), true},
        {"the free lane swaps sides too soon",
         layout({{"obstacle:wheel", 0, 1500},
                 {"obstacle:wheel", 1, 1500},
                 {"obstacle:wheel", -1, 1600},
                 {"obstacle:wheel", 0, 1600}}),
         false},
        {"the free lane swaps sides with room to cross",
         layout({{"obstacle:wheel", 0, 1500},
                 {"obstacle:wheel", 1, 1500},
                 {"obstacle:wheel", -1, 1900},
                 {"obstacle:wheel", 0, 1900}}),
         true},
        {"a stretcher is slid under at its middle", layout({{"stretcher", 0, 1500}}), true},
        {"a stretcher with a plot at its middle", layout({{"stretcher", 0, 1500}, {"obstacle:plot", 0, 1500}}), false},
        {"a stretcher on a side lane leaves the far lane free", layout({{"stretcher", 1, 1500}}), true},
        {"blocking defenders are slid into",
         layout({{"defender:block", -1, 1500}, {"defender:block", 0, 1500}, {"defender:block", 1, 1500}}), true},
        {"a blocker beside a plot", layout({{"defender:block", 0, 1500}, {"obstacle:plot", 0, 1500}}), true},
        {"a defender wall leaves its power-up lane",
         layout({{"defender:wall", -0.25, 1500},
                 {"defender:wall", 0.25, 1490},
                 {"defender:wall", 0.75, 1490},
                 {"defender:wall", 1.25, 1500}}),
         true},
        {"wall defenders in every lane",
         layout({{"defender:wall", -1, 1500}, {"defender:wall", 0, 1500}, {"defender:wall", 1, 1500}}), false},
        {"a jump then a slide with room",
         layout({{"obstacle:plot", -1, 1500},
                 {"obstacle:plot", 0, 1500},
                 {"obstacle:plot", 1, 1500},
                 {"defender:block", 0, 1700}}),
         true},
        {"a slide needed while still in the air",
         layout({{"obstacle:plot", -1, 1500},
                 {"obstacle:plot", 0, 1500},
                 {"obstacle:plot", 1, 1500},
                 {"defender:block", 0, 1540}}),
         false},
        {"a jump out of a slide, then a dive into the next slide",
         layout({{"defender:block", 0, 1400},
                 {"obstacle:plot", -1, 1500},
                 {"obstacle:plot", 0, 1500},
                 {"obstacle:plot", 1, 1500},
                 {"defender:block", 0, 1760}}),
         true},
        {"a tackler is jumped", layout({{"defender:tackle", 0, 1500}}), true},
        {"a tackler over a wheel lane",
         layout({{"defender:tackle", 0, 1500},
                 {"obstacle:wheel", -1, 1200},
                 {"obstacle:wheel", 1, 1200},
                 {"obstacle:wheel", 0, 1200}}),
         false},
        {"a lane change while a tackler runs at the runner, then a jump",
         layout({{"obstacle:wheel", -1, 900},
                 {"obstacle:wheel", 1, 900},
                 {"defender:tackle", 0, 1500},
                 {"obstacle:wheel", 0, 1250},
                 {"obstacle:wheel", 1, 1250}}),
         true},
        {"a lane change into a tackler's path with no room to jump",
         layout({{"obstacle:wheel", -1, 900},
                 {"obstacle:wheel", 1, 900},
                 {"defender:tackle", 0, 1500},
                 {"obstacle:wheel", 0, 1250},
                 {"obstacle:wheel", 1, 1250},
                 {"obstacle:wheel", 0, 1330},
                 {"obstacle:wheel", 1, 1330},
                 {"stretcher", -1, 1360}}),
         false},
        {"an injured defender is jumped", layout({{"defender:injured", 0, 1500}}), true},
        {"a referee is slid into", layout({{"referee", 0, 1500}}), true},
        {"a pitch invader is slid into", layout({{"coin", 0, 1400}, {"streaker", 1, 1400}}), true},
    };
    // One checker serves every case, so a result must not depend on the layouts checked before it.
    LevelPassability checker(kStory0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tools::Passability result = checker.check(c.elements);
        EXPECT_EQ(result.passable, c.passable) << result.blockedBy << " at " << result.blockedZ;
    }
}

TEST(LevelPassability, ReportsWhereTheWayCloses) {
    tools::Passability result = LevelPassability(kStory0).check(
        layout({{"obstacle:wheel", -1, 1500}, {"obstacle:wheel", 0, 1500}, {"obstacle:wheel", 1, 1500}}));
    // Stops the test here if a way was found, since the checks below only make sense for a blocked
    // result.
    ASSERT_FALSE(result.passable);
    // Accepts 1435 to 1485, so the reported place lies short of the wheels' own z of 1500.
    EXPECT_NEAR(result.blockedZ, 1460, 25);
    EXPECT_NE(result.blockedBy.find("obstacle:wheel at 1500"), std::string::npos);
}

TEST(LevelPassability, TheTutorialCanBeFinished) {
    testing_support::ScopedRegistry registry;
    // The folder has to be set before loadPackaged() runs, and on the level store that the scoped
    // registry provides.
    game::G::levels->packagedFolder = ZLM_ASSETS_DIR;
    ASSERT_TRUE(game::LevelData::loadPackaged());
    std::optional<game::Level> tutorial = game::Level::getLevel(0);
    ASSERT_TRUE(tutorial);
    // The speeds are asked for separately with and without touch, so the tutorial has to be
    // passable with both results.
    for (bool touch : {false, true}) {
        tools::Passability result = LevelPassability(tools::storySpeeds(0, touch)).check(tutorial->elements);
        EXPECT_TRUE(result.passable) << result.blockedBy << " at " << result.blockedZ;
    }
}

}
