/*
 * Checks the generated World Cup schedule, a list whose items hold either a level or the gate of a
 * new tournament's episode. The level count comes from the configuration and the progress from the
 * profile, so the tests change one of them, generate the list again and inspect it. A
 * configuration change also needs retune() before generating. Some tests check the fixed part of
 * the schedule, such as ids, opponents and minutes, and others what progress alters, such as
 * available and highlighted items.
 */
#include "game/controller/c_world_cup.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "game/model/profile_fixture.hpp"
#include "lib/utils/math_pseudo_random.hpp"

namespace {

using game::CWorldCup;
using game::WorldCupEpisode;
using game::WorldCupItem;
using game::WorldCupLevel;
using testing_support::ProfileTest;

// One match of a generated list: its consecutive levels against one opponent.
struct MatchRun {
    std::uint32_t year;
    std::uint32_t type;
    std::string opponent;
    std::vector<std::uint32_t> minutes;
};

// Skips gates and starts a new match whenever year, type or opponent differs from the last one
// collected. Meeting the same opponent again at a later stage therefore counts as a separate
// match.
std::vector<MatchRun> matchesOf(const std::vector<WorldCupItem>& items) {
    std::vector<MatchRun> out;
    for (const auto& item : items) {
        if (!item.level) continue;
        const WorldCupLevel& l = *item.level;
        if (out.empty() || out.back().year != l.worldcup || out.back().type != l.matchType ||
            out.back().opponent != l.team2Id) {
            out.push_back({l.worldcup, l.matchType, l.team2Id, {}});
        }
        out.back().minutes.push_back(l.matchMinutes);
    }
    return out;
}

// What the schedule fixes whatever the progress: id, year, stage, teams, minute.
using Fixed = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::string, std::string, std::uint32_t>;
// Copies plain values, so the result stays usable for comparison after the list is generated
// again. Stars are left out, as they follow the player's progress.
std::vector<Fixed> fixedPart(const CWorldCup& wc) {
    std::vector<Fixed> out;
    for (const auto& l : wc.levels()) {
        out.emplace_back(l->id, l->worldcup, l->matchType, l->team1Id, l->team2Id, l->matchMinutes);
    }
    return out;
}

class CWorldCupTest : public ProfileTest {
protected:
    // The first level id of each year's episode.
    std::map<std::uint32_t, std::uint32_t> firstLevels() {
        std::map<std::uint32_t, std::uint32_t> first;
        // emplace keeps an entry that already exists, so each year retains the id of the first of
        // its levels in the list. The list must have been generated before this is called.
        for (const auto& l : wc.levels()) first.emplace(l->worldcup, l->id);
        return first;
    }
    // The pointer leads into the current list, so it has to be fetched again after the list is
    // regenerated. Null means the list has no gate for that year.
    const WorldCupItem* gateOf(std::uint32_t year) {
        for (const auto& item : wc.items()) {
            if (item.episode && item.episode->year == year) return &item;
        }
        return nullptr;
    }

    CWorldCup wc;
};

TEST_F(CWorldCupTest, FirstTournamentMeetsTheWorkedOpponents) {
    wc.generateWorldCupItems();
    const auto matches = matchesOf(wc.items());
    // The loop below reads seven matches, so a shorter list has to end the test here. Three
    // matches of type 1 are followed by one each of types 2 to 5.
    ASSERT_GE(matches.size(), 7u);
    const std::vector<std::string> opponents = {"hr", "mx", "cm", "es", "en", "de", "ar"};
    const std::vector<std::uint32_t> types = {1, 1, 1, 2, 3, 4, 5};
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(matches[i].year, 2014u);
        EXPECT_EQ(matches[i].opponent, opponents[i]);
        EXPECT_EQ(matches[i].type, types[i]);
    }
    for (const auto& l : wc.levels()) EXPECT_EQ(l->team1Id, "br");
}

TEST_F(CWorldCupTest, LevelIdsRunInOrderWithoutGaps) {
    for (std::uint32_t n : {1u, 7u, 200u, 250u}) {
        SCOPED_TRACE(n);
        reg.game.config["nbLevel"] = n;
        retune();
        const auto& items = wc.generateWorldCupItems();
        ASSERT_EQ(wc.levels().size(), n);
        std::uint32_t next = 0;
        for (const auto& item : items) {
            // Exactly one of the two is set: an item with both or with neither would make the
            // sides equal.
            ASSERT_NE(static_cast<bool>(item.level), static_cast<bool>(item.episode));
            if (item.level) {
                // The counter moves on levels and not on gates, so ids continue without a gap
                // across a gate.
                EXPECT_EQ(item.level->id, next++);
            }
        }
        EXPECT_EQ(next, n);
        // The list ends on its last level: no gate follows the level count.
        EXPECT_TRUE(items.back().level);
    }
}

TEST_F(CWorldCupTest, EachMatchHasOneToEightLevelsAtRisingMinutes) {
    reg.game.config["nbLevel"] = 250;
    retune();
    wc.generateWorldCupItems();
    const auto matches = matchesOf(wc.items());
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const MatchRun& m = matches[i];
        SCOPED_TRACE(std::to_string(m.year) + " " + m.opponent);
        EXPECT_GE(m.minutes.size(), 1u);
        EXPECT_LE(m.minutes.size(), 8u);
        EXPECT_GE(m.minutes.front(), 10u);
        EXPECT_LE(m.minutes.front(), 50u);
        for (std::size_t j = 1; j < m.minutes.size(); ++j) {
            // Minutes rise by 10 to 50 and stay below 90, which fits the limit of eight levels:
            // starting at 10 with steps of 10, the eighth is at 80 and a ninth would reach 90.
            EXPECT_GE(m.minutes[j], m.minutes[j - 1] + 10);
            EXPECT_LE(m.minutes[j], m.minutes[j - 1] + 50);
        }
        EXPECT_LT(m.minutes.back(), 90u);
        // Stages never go back within a tournament.
        if (i + 1 < matches.size() && matches[i + 1].year == m.year) {
            EXPECT_LE(m.type, matches[i + 1].type);
        }
    }
}

TEST_F(CWorldCupTest, EveryGateStandsJustBeforeItsEpisode) {
    reg.game.config["nbLevel"] = 250;
    retune();
    const auto& items = wc.generateWorldCupItems();
    // Follows the year the list should be in: 2014 at first, then 4 more at each gate, so 2018,
    // 2022 and so on.
    std::uint32_t year = 2014;
    std::size_t gates = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].episode) {
            ++gates;
            year += 4;
            EXPECT_EQ(items[i].episode->year, year);
            // The next item is read right after, so a gate at the end of the list has to stop the
            // test first.
            ASSERT_LT(i + 1, items.size());
            ASSERT_TRUE(items[i + 1].level);
            EXPECT_EQ(items[i + 1].level->worldcup, year);
        } else {
            EXPECT_EQ(items[i].level->worldcup, year) << "a level of a year whose gate did not come first";
        }
    }
    EXPECT_GT(gates, 2u);
    // The first tournament has no gate, hence one gate fewer than there are years with levels.
    EXPECT_EQ(gates, firstLevels().size() - 1);
}

TEST_F(CWorldCupTest, MoreLevelsOnlyAppend) {
    reg.game.config["nbLevel"] = 200;
    retune();
    wc.generateWorldCupItems();
    const auto shorter = fixedPart(wc);
    reg.game.config["nbLevel"] = 250;
    retune();
    wc.generateWorldCupItems();
    const auto longer = fixedPart(wc);
    // The comparison walks the length of the shorter list, so the longer one must be known to hold
    // at least as many entries.
    ASSERT_EQ(longer.size(), 250u);
    EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), longer.begin()));
}

TEST_F(CWorldCupTest, SameTableGivesTheSameSchedule) {
    wc.generateWorldCupItems();
    const auto first = fixedPart(wc);
    // Whatever the shared sequence was doing before, and whatever the progress.
    game::G::ran->setRandomSeed(4321);
    // Disturbs the shared generator on purpose. A schedule that depended on its state would come
    // out different in the second object.
    game::G::ran->pseudoRandom();
    profile->unlockedLevel = 60;
    profile->stars = {3, 3, 2};
    CWorldCup other;
    other.generateWorldCupItems();
    EXPECT_EQ(fixedPart(other), first);
    EXPECT_EQ(other.levels()[1]->stars, 3u);
    // Only three star values are stored, for levels 0 to 2; a level beyond them counts as having
    // none.
    EXPECT_EQ(other.levels()[3]->stars, 0u);
}

TEST_F(CWorldCupTest, NoLevelsConfigured) {
    // Zero, null, text and a negative number all have to give an empty list, with no episode to
    // offer; a missing key is tried last.
    for (const lib::Json& n : {lib::Json(0), lib::Json(nullptr), lib::Json("lots"), lib::Json(-4)}) {
        SCOPED_TRACE(n.dump());
        reg.game.config["nbLevel"] = n;
        retune();
        EXPECT_TRUE(wc.generateWorldCupItems().empty());
        EXPECT_EQ(wc.generateEpisode(), nullptr);
    }
    reg.game.config.erase("nbLevel");
    retune();
    EXPECT_TRUE(wc.generateWorldCupItems().empty());
}

TEST_F(CWorldCupTest, NewProfileCanPlayOnlyTheFirstLevel) {
    const auto& items = wc.generateWorldCupItems();
    for (const auto& item : items) {
        if (item.level) {
            // With nothing unlocked yet, level 0 is both open and the one to play, and the
            // remaining levels are neither.
            const bool first = item.level->id == 0;
            EXPECT_EQ(item.available, first);
            EXPECT_EQ(item.highlighted, first);
            EXPECT_EQ(item.level->stars, 0u);
        }
    }
    const WorldCupItem* gate = gateOf(2018);
    ASSERT_TRUE(gate);
    EXPECT_FALSE(gate->available);
    EXPECT_FALSE(gate->highlighted);
    EXPECT_FALSE(gate->episode->unlocked);
}

TEST_F(CWorldCupTest, FinishingATournamentMeetsALockedGate) {
    wc.generateWorldCupItems();
    const std::uint32_t first2018 = firstLevels().at(2018);
    // Reaching the first id of 2018 means that the levels of 2014 are done, so the player stands
    // at the gate and not yet at that level.
    profile->unlockedLevel = first2018;
    wc.generateWorldCupItems();
    const WorldCupItem* gate = gateOf(2018);
    EXPECT_TRUE(gate->available);
    EXPECT_TRUE(gate->highlighted);
    for (const auto& item : wc.items()) {
        if (!item.level) continue;
        // The comparison is strict: the first level of 2018 stays closed behind the gate although
        // progress has reached its id.
        EXPECT_EQ(item.available, item.level->id < first2018) << item.level->id;
    }
    EXPECT_EQ(wc.generateEpisode()->year, 2018u);

    // With the 2018 episode stored unlocked, the gate is passed and level U is next.
    auto stored = std::make_shared<WorldCupEpisode>(2018, true);
    profile->episode = stored;
    wc.generateWorldCupItems();
    gate = gateOf(2018);
    // Compares pointers: the gate carries the profile's own episode object, not a copy made for
    // the list.
    EXPECT_EQ(gate->episode, stored);
    EXPECT_TRUE(gate->available);
    // A passed gate remains available, but the highlight moves on to the level behind it.
    EXPECT_FALSE(gate->highlighted);
    const WorldCupItem* next = nullptr;
    for (const auto& item : wc.items()) {
        if (item.level && item.level->id == first2018) next = &item;
    }
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->available);
    EXPECT_TRUE(next->highlighted);
}

// The current step is the item the list highlights: the level to play next, or the gate the
// player stands at while it is locked; past the end, the last item.
TEST_F(CWorldCupTest, CurrentStepTable) {
    wc.generateWorldCupItems();
    const std::uint32_t first2018 = firstLevels().at(2018);
    const std::uint32_t first2022 = firstLevels().at(2022);
    struct Case {
        const char* name;
        std::uint32_t unlockedLevel;
        std::uint32_t episodeYear;  // 0: none stored
        bool episodeUnlocked;
        std::string step;  // "level N", "gate YEAR" or "last"
    };
    const std::vector<Case> cases = {
        {"fresh profile", 0, 0, false, "level 0"},
        {"inside the first tournament", 10, 0, false, "level 10"},
        {"at the 2018 gate, nothing stored", first2018, 0, false, "gate 2018"},
        {"at the 2018 gate, stored locked", first2018, 2018, false, "gate 2018"},
        {"2018 gate passed", first2018, 2018, true, "level " + std::to_string(first2018)},
        {"inside 2018", first2018 + 2, 2018, true, "level " + std::to_string(first2018 + 2)},
        {"at the 2022 gate, stored locked", first2022, 2022, false, "gate 2022"},
        {"2022 gate passed", first2022, 2022, true, "level " + std::to_string(first2022)},
        {"past the end", 100000, 0, false, "last"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile->unlockedLevel = c.unlockedLevel;
        // Year 0 in the table becomes no stored episode at all, which is a different case from one
        // stored locked.
        profile->episode =
            c.episodeYear ? std::make_shared<WorldCupEpisode>(c.episodeYear, c.episodeUnlocked) : nullptr;
        const auto& items = wc.generateWorldCupItems();
        const std::size_t step = wc.currentStep();
        ASSERT_LT(step, items.size());
        // Progress past the end leaves nothing highlighted to look for, so this case checks the
        // index and skips the highlight check below.
        if (c.step == "last") {
            EXPECT_EQ(step, items.size() - 1);
            continue;
        }
        const WorldCupItem& item = items[step];
        const std::string got =
            item.level ? "level " + std::to_string(item.level->id) : "gate " + std::to_string(item.episode->year);
        EXPECT_EQ(got, c.step);
        EXPECT_TRUE(item.highlighted);
    }
    reg.game.config["nbLevel"] = 0;
    retune();
    wc.generateWorldCupItems();
    // An empty list also answers 0, so the result is an index into the list only when the list has
    // items.
    EXPECT_EQ(wc.currentStep(), 0u);
}

TEST_F(CWorldCupTest, EverythingFinished) {
    // Ids start at 0, so this progress lies beyond levels 0 to 199.
    profile->unlockedLevel = 200;
    const auto& items = wc.generateWorldCupItems();
    for (const auto& item : items) {
        EXPECT_TRUE(item.available);
        EXPECT_FALSE(item.highlighted);
        if (item.episode) {
            // No episode was stored here: progress alone makes the gates read as unlocked, so none
            // is left to offer.
            EXPECT_TRUE(item.episode->unlocked);
        }
    }
    EXPECT_EQ(wc.generateEpisode(), nullptr);
}

TEST_F(CWorldCupTest, AStoredLaterEpisodeOpensEveryEarlierOne) {
    // A locked 2026 implies that 2018 and 2022 were opened before it, while 2026 itself and the
    // later 2030 stay locked.
    profile->episode = std::make_shared<WorldCupEpisode>(2026, false);
    wc.generateWorldCupItems();
    EXPECT_TRUE(gateOf(2018)->episode->unlocked);
    EXPECT_TRUE(gateOf(2022)->episode->unlocked);
    EXPECT_FALSE(gateOf(2026)->episode->unlocked);
    EXPECT_FALSE(gateOf(2030)->episode->unlocked);
    EXPECT_FALSE(gateOf(2018)->available);  // opened, but not reached yet
}

TEST_F(CWorldCupTest, FirstLockedEpisodeIsTheStoredOneWithItsFriends) {
    wc.generateWorldCupItems();
    // One level into 2018, so its gate is behind the player and 2022 is the next one to open.
    profile->unlockedLevel = firstLevels().at(2018) + 1;
    auto stored = std::make_shared<WorldCupEpisode>(2022);
    stored->friend1 = "A";
    profile->episode = stored;
    // The call has to return the stored object itself, so the friend entered on it is kept; a
    // fresh episode for 2022 would fail.
    EXPECT_EQ(wc.generateEpisode(), stored);
}

TEST_F(CWorldCupTest, CurrentLevelIgnoresIdsOutsideTheList) {
    wc.generateWorldCupItems();
    // Generating a list does not choose a level; there is none until an id is set.
    EXPECT_EQ(wc.currentWorldCupLevel(), nullptr);
    wc.setCurrentLevelId(5);
    auto current = wc.currentWorldCupLevel();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->id, 5u);
    // Tries an id below the list, one just past ids 0 to 199 and one far beyond. Each must leave
    // level 5 current instead of clearing it.
    for (std::int32_t bad : {-1, 200, 1 << 30}) {
        wc.setCurrentLevelId(bad);
        EXPECT_EQ(wc.currentWorldCupLevel(), current);
    }
    // A new list leaves the current level in place.
    wc.generateWorldCupItems();
    // The very same object is expected, not merely a level with an equal id from the new list.
    EXPECT_EQ(wc.currentWorldCupLevel(), current);
}

// Order in the argument matters only among equals: both unknown codes rank the same, so the
// earlier "zz" wins, while "ar" wins from the last place. An empty list gives an empty string.
TEST(CWorldCup, BestCountryIsTheStrongestAndTheEarlierOfEquals) {
    EXPECT_EQ(CWorldCup::bestCountry({"es", "nl", "cl", "au"}), "es");
    EXPECT_EQ(CWorldCup::bestCountry({"hn", "ir", "ar"}), "ar");
    EXPECT_EQ(CWorldCup::bestCountry({"zz", "yy"}), "zz");  // unknown codes rank last
    EXPECT_EQ(CWorldCup::bestCountry({}), "");
}

}
