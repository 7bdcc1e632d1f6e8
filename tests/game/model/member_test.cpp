/*
 * Checks the player's profile: lives that refill with time, tokens, level and arcade results, and
 * reading and writing the stored data. The tests work on the fixture's profile or on fresh
 * members, move a controlled clock, and read a log of outgoing calls to see what was saved,
 * tracked or shown. Lives and the timer start belong together: a refill raises one and moves the
 * other by the same number of periods. Loading ties a profile to the current social identity, and
 * saving depends on that identity staying the same.
 */
#include "game/model/member.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/model/profile_fixture.hpp"
#include "lib/meta/json_utils.hpp"

namespace {

using game::Member;
using lib::Json;
using testing_support::ProfileTest;

// The stored keys, in their stored order.
const std::vector<std::string> kStoredKeys = {
    "lives",   "liveTimerStart",  "freeLivesDate", "receivededRequest", "tokens",
    "runs",    "tutoLivesRefill", "unlockedLevel", "selectedSkin",      "skins",
    "stars",   "totalStars",      "highScores",    "arcadeHighScore",   "powerups",
    "episode",
};

// Relies on the JSON object iterating in insertion order; the expected keys are not alphabetical,
// so a sorting object would fail the comparisons.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

using GameMember = ProfileTest;

TEST_F(GameMember, NewProfileDefaults) {
    const Member& m = *profile;
    EXPECT_EQ(m.lives, 7u);
    EXPECT_EQ(m.tokens, 0u);
    EXPECT_EQ(m.skins, std::vector<std::uint32_t>{0});
    EXPECT_EQ(m.selectedSkin, 0u);
    EXPECT_EQ(m.unlockedLevel, 0u);
    EXPECT_TRUE(m.stars.empty());
    // NaN stands for a date that was never set, so it has to be tested with isnan and not by
    // equality.
    EXPECT_TRUE(std::isnan(m.freeLivesDate));
    EXPECT_FALSE(m.episode);
    EXPECT_FALSE(m.fid);
    EXPECT_EQ(keysOf(m.toJSON()), kStoredKeys);
}

TEST_F(GameMember, LifeLimitsComeFromTheConfiguration) {
    reg.game.config["maxLives"] = 5;
    reg.game.config["lifeRecoverTime"] = 60000;
    retune();
    Member m;
    EXPECT_EQ(m.lives, 5u);
    m.lives = 3;
    // 61 s at 60 s a life give one life and carry 1 s over, which leaves 59 s until the next.
    m.liveTimerStart = now() - 61000;
    m.recoverLives();
    EXPECT_EQ(m.lives, 4u);
    EXPECT_DOUBLE_EQ(m.timeToNextLife(), 59000);

    reg.game.config.erase("maxLives");
    retune();
    EXPECT_EQ(Member::MAX_LIVES(), 7u);  // the shipped value
}

TEST_F(GameMember, RefillsOneLifePerWholePeriod) {
    struct Case {
        const char* name;
        std::uint32_t lives;
        // A negative value puts the start in the future, which must not turn into a huge count of
        // periods.
        double elapsedPeriods;  // since liveTimerStart
        std::uint32_t livesAfter;
        // The start moves by the periods that were turned into lives, not by the time elapsed.
        // From 2 lives, 3.5 periods give 3 lives and the half period stays on the clock; from 5
        // lives, 10 periods move it by just 2, as the stock is then full.
        double startMovedPeriods;
    };
    const Case cases[] = {
        {"3.5 periods at 2 of 7", 2, 3.5, 5, 3},        {"more periods than room", 5, 10, 7, 2},
        {"less than a period", 6, 0.99, 6, 0},          {"full stock", 7, 10, 7, 0},
        {"above the maximum after gifts", 9, 10, 9, 0}, {"far above the maximum", 4000000000u, 10, 4000000000u, 0},
        {"start in the future", 2, -3, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts above the maximum have to stay as they are: the room left is an unsigned
        // difference that would wrap for 9 of 7.
        profile->lives = c.lives;
        const double start = now() - c.elapsedPeriods * kPeriod;
        profile->liveTimerStart = start;
        profile->recoverLives();
        EXPECT_EQ(profile->lives, c.livesAfter);
        EXPECT_DOUBLE_EQ(profile->liveTimerStart, start + c.startMovedPeriods * kPeriod);
    }
}

TEST_F(GameMember, ReadingRefillsAndTheNextLifeComesAfterHalfAPeriod) {
    const double start = now() - 3.5 * kPeriod;
    int livesSignals = 0;
    int changed = 0;
    profile->signalLivesChanged.add([&] { ++livesSignals; });
    profile->signalChanged.add([&] { ++changed; });
    profile->fromJSON(Json{{"lives", 2}, {"liveTimerStart", start}});
    EXPECT_EQ(profile->lives, 5u);
    // Three of the 3.5 periods are used up, so half a period is left on the clock.
    EXPECT_DOUBLE_EQ(profile->liveTimerStart, start + 3 * kPeriod);
    EXPECT_DOUBLE_EQ(profile->timeToNextLife(), kPeriod / 2);
    EXPECT_EQ(livesSignals, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(reg.game.log.calls.empty());  // a refill is not saved

    loop.advance(kPeriod / 2);
    // The sixth life is due at exactly this moment, and no explicit recoverLives() call is needed
    // to get it.
    EXPECT_TRUE(profile->hasLives());
    EXPECT_EQ(profile->lives, 6u);
}

TEST_F(GameMember, RefillTimeThatIsNoPeriodRefillsNothing) {
    for (const Json& period : {Json(0), Json(-5)}) {
        SCOPED_TRACE(period.dump());
        reg.game.config["lifeRecoverTime"] = period;
        retune();
        profile->lives = 2;
        // With a start at 0 a great deal of time has passed, so a usable period would show up as
        // added lives.
        profile->liveTimerStart = 0;
        profile->recoverLives();
        EXPECT_EQ(profile->lives, 2u);
        EXPECT_EQ(profile->timeToNextLife(), 0);
    }
}

TEST_F(GameMember, CorruptTimerStartRefillsNothing) {
    profile->lives = 2;
    // The data holds no lives, so the current 2 stay, and a start that is text gives no elapsed
    // time to refill from.
    profile->fromJSON(Json{{"liveTimerStart", "soon"}});
    EXPECT_EQ(profile->lives, 2u);
}

TEST_F(GameMember, UsingALifeFromAFullStockStartsTheClock) {
    profile->liveTimerStart = 123;
    profile->recoverLives();
    // A full stock leaves the old start alone, however long ago it was.
    EXPECT_EQ(profile->liveTimerStart, 123);

    loop.advance(5000);
    profile->consumeLife();
    EXPECT_EQ(profile->lives, 6u);
    // The clock must restart when the stock stops being full. Counting from the stale 123 would
    // give the used life straight back.
    EXPECT_EQ(profile->liveTimerStart, now());
    EXPECT_EQ(count("save "), 1u);  // the server learns of every life used at once

    // Below the maximum the clock keeps running.
    loop.advance(1000);
    profile->consumeLife();
    EXPECT_EQ(profile->lives, 5u);
    // A further life used must not restart the clock, or the 1000 ms already waited would be lost.
    EXPECT_EQ(profile->liveTimerStart, now() - 1000);
}

TEST_F(GameMember, NoLifeToUse) {
    profile->lives = 0;
    // A start of now keeps a refill from adding a life before the check for zero.
    profile->liveTimerStart = now();
    EXPECT_FALSE(profile->hasLives());
    profile->consumeLife();
    EXPECT_EQ(profile->lives, 0u);
    EXPECT_TRUE(reg.game.log.calls.empty());
}

TEST_F(GameMember, GiftsPassTheMaximumPlainAdditionsDoNot) {
    profile->addLife(2, true);
    EXPECT_EQ(profile->lives, 9u);
    // A plain addition ends at the maximum even when gifts had gone beyond it, so 9 becomes 7 and
    // not 10.
    profile->addLife();
    EXPECT_EQ(profile->lives, 7u);
    EXPECT_EQ(count("localSave "), 2u);

    profile->lives = 1;
    profile->addLife(Member::MAX_LIVES());  // a bought refill fills the stock
    EXPECT_EQ(profile->lives, 7u);
    // Adding 5 to one below the largest value has to stop at the limit and not wrap round to 3.
    profile->lives = std::numeric_limits<std::uint32_t>::max() - 1;
    profile->addLife(5, true);
    EXPECT_EQ(profile->lives, std::numeric_limits<std::uint32_t>::max());
}

TEST_F(GameMember, SpendingTokens) {
    profile->tokens = 500;
    int tokenSignals = 0;
    profile->signalTokensChanged.add([&] { ++tokenSignals; });
    // A price equal to the balance is affordable. The same type, quantity and option go to the
    // action log first and then to tracking.
    EXPECT_TRUE(profile->consumeTokens(500, "skin", "3"));
    EXPECT_EQ(profile->tokens, 0u);
    EXPECT_EQ(tokenSignals, 1);
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           R"(addAction /log {"type":"skin","quantity":500,"opt":"3"})",
                           R"(trackEvent consumeTokens skin {"quantity":500,"opt":"3"})",
                       }));
}

TEST_F(GameMember, SpendingMoreTokensThanHeldOpensTheShopAndChangesNothing) {
    profile->tokens = 499;
    int tokenSignals = 0;
    profile->signalTokensChanged.add([&] { ++tokenSignals; });
    EXPECT_FALSE(profile->consumeTokens(500, "powerup", "magnet"));
    EXPECT_EQ(profile->tokens, 499u);
    EXPECT_EQ(tokenSignals, 0);
    // The full call list is compared, so a refused purchase must leave neither a log action nor a
    // tracking event.
    EXPECT_EQ(calls(), std::vector<std::string>{"ui showBuyTokens"});
}

TEST_F(GameMember, AddingTokensStaysInRange) {
    profile->tokens = 10;
    // The amount is signed but the balance is not: 10 - 25 must end at 0 and not wrap.
    profile->addTokens(-25);
    EXPECT_EQ(profile->tokens, 0u);
    profile->tokens = std::numeric_limits<std::uint32_t>::max() - 1;
    profile->addTokens(5);
    EXPECT_EQ(profile->tokens, std::numeric_limits<std::uint32_t>::max());
    EXPECT_TRUE(reg.game.log.calls.empty());  // never saved here
}

TEST_F(GameMember, LevelCompleted) {
    profile->lives = 5;
    // The arguments are the level index, the score, the tokens earned and the stars.
    profile->levelCompleted(0, 1000, 40, 2);
    EXPECT_EQ(profile->highScores, std::vector<std::uint32_t>{1000});
    EXPECT_EQ(profile->stars, std::vector<std::uint32_t>{2});
    EXPECT_EQ(profile->unlockedLevel, 1u);
    EXPECT_EQ(profile->tokens, 40u);
    EXPECT_EQ(profile->lives, 6u);
    EXPECT_EQ(count("achievement worldcupFirst"), 1u);

    // A lower replay keeps the best but still pays, adds a life and reports again.
    clearCalls();
    profile->levelCompleted(0, 900, 10, 3);
    EXPECT_EQ(profile->highScores[0], 1000u);
    // Stars go with the best score: 3 stars earned with the lower 900 do not replace the 2 of the
    // 1000 run.
    EXPECT_EQ(profile->stars[0], 2u);
    EXPECT_EQ(profile->tokens, 50u);
    EXPECT_EQ(profile->lives, 7u);
    EXPECT_EQ(count("achievement worldcupFirst"), 1u);
    EXPECT_EQ(count("localSave "), 2u);  // the life and the level; nothing new unlocked

    profile->levelCompleted(2, 300, 0, 3);
    // Level 1 was skipped, so its place is filled with 0 to keep the index equal to the level. The
    // star total is 2 + 3 = 5.
    EXPECT_EQ(profile->highScores, (std::vector<std::uint32_t>{1000, 0, 300}));
    EXPECT_EQ(profile->totalStars, 5u);
    EXPECT_EQ(profile->unlockedLevel, 3u);
    EXPECT_EQ(count("achievement worldcup3"), 1u);

    // Completing level 3 alone would unlock 4, and a higher unlocked level must not be lowered to
    // that.
    profile->unlockedLevel = 7;
    profile->levelCompleted(3, 10, 0, 1);
    EXPECT_EQ(profile->unlockedLevel, 7u);
    EXPECT_EQ(profile->totalStars, 6u);
}

TEST_F(GameMember, ArcadeGameOver) {
    profile->arcadeGameOver(0, 5);
    EXPECT_EQ(count("achievement"), 0u);
    profile->arcadeGameOver(1200, 5);
    EXPECT_EQ(profile->arcadeHighScore, 1200u);
    EXPECT_EQ(count("achievement arcadeFirst"), 1u);
    EXPECT_EQ(count("highscore highscore 1200"), 1u);

    clearCalls();
    // Equalling the best is no new record, so there is no achievement and no highscore report. The
    // tokens are still paid, 5 + 5 + 7 = 17, and saved locally.
    profile->arcadeGameOver(1200, 7);
    EXPECT_EQ(profile->tokens, 17u);
    EXPECT_EQ(calls(), std::vector<std::string>{"localSave " + profile->toJSON().dump()});
}

TEST_F(GameMember, RoundTripThroughTheAccountDataKeepsEveryKeyInOrder) {
    reg.game.member->facebookId = "100";
    // Loading after the identity is set ties the profile to it; without that match the save below
    // would be dropped.
    profile->load();
    profile->lives = 3;
    // A recent start keeps a refill from changing the 3 lives when the data is read back. The gift
    // time below is likewise recent enough to survive reading.
    profile->liveTimerStart = now() - 1000;
    profile->freeLivesDate = now() - 5000;
    profile->receivededRequest = Json{{"200", now() - 60000}};
    profile->tokens = 4321;
    profile->runs = 12;
    profile->tutoLivesRefill = 1;
    profile->unlockedLevel = 9;
    // Skin 3 has to be owned as well as selected, or reading would fall back to 0.
    profile->skins = {0, 3};
    profile->selectedSkin = 3;
    profile->stars = {3, 2, 1};
    profile->totalStars = 6;
    profile->highScores = {900, 800, 700};
    profile->arcadeHighScore = 5000;
    profile->powerups.push_back(std::make_shared<game::Powerup>("magnet", 4));
    profile->powerups.push_back(std::make_shared<game::Powerup>("boots", 1));
    profile->episode = std::make_shared<game::WorldCupEpisode>(2018);
    profile->episode->friend1 = "300";
    profile->save(true);

    const Json& data = reg.game.member->data;
    EXPECT_EQ(keysOf(data), kStoredKeys);
    EXPECT_EQ(data["powerups"], Json::parse(R"([{"name":"magnet","level":4},{"name":"boots","level":1}])"));
    EXPECT_EQ(data["episode"], Json::parse(R"({"year":2018,"unlocked":false,"friend1":"300","friend2":null,)"
                                           R"("friend3":null})"));

    // Through the account record's own store and back, as a new boot reads it.
    lib::Member account;
    // Going through text as well as the record shows that nothing depends on values held only in
    // memory.
    lib::JSONUtils::fromJSON(account, Json::parse(lib::JSONUtils::toJSON(*reg.game.member).dump()));
    reg.game.member->data = account.data;
    Member next;
    next.load();
    EXPECT_EQ(next.toJSON().dump(), data.dump());
    EXPECT_EQ(next.fid, "100");
    ASSERT_EQ(next.powerups.size(), 2u);
    EXPECT_EQ(next.powerups[0]->name, "magnet");
    EXPECT_EQ(next.powerups[0]->level, 4u);
}

TEST_F(GameMember, OlderProfileReadsTheDefaultsForWhatItLacks) {
    Member m(Json{{"lives", 3}, {"liveTimerStart", now()}, {"tokens", 50}, {"unlockedLevel", 4}});
    EXPECT_EQ(m.lives, 3u);
    EXPECT_EQ(m.tokens, 50u);
    EXPECT_EQ(m.unlockedLevel, 4u);
    EXPECT_EQ(m.skins, std::vector<std::uint32_t>{0});
    EXPECT_TRUE(std::isnan(m.freeLivesDate));
    EXPECT_TRUE(m.receivededRequest.is_object());
    EXPECT_TRUE(m.powerups.empty());
    EXPECT_FALSE(m.episode);
    EXPECT_EQ(keysOf(m.toJSON()), kStoredKeys);

    Member unsetDate(Json{{"freeLivesDate", nullptr}});
    // A stored null reads as an unset date, not as time 0.
    EXPECT_TRUE(std::isnan(unsetDate.freeLivesDate));

    for (const Json& empty : {Json(nullptr), Json::object()}) {
        Member fresh(empty);
        // Null and an empty object both give a new profile. Comparing text also copes with the NaN
        // date, which is not equal to itself.
        EXPECT_EQ(fresh.toJSON().dump(), profile->toJSON().dump());
    }
}

TEST_F(GameMember, CorruptCountersReadAsZero) {
    Member m(Json{{"tokens", -5},
                  {"lives", "many"},
                  {"liveTimerStart", now()},
                  {"arcadeHighScore", -1},
                  {"highScores", {100, -3, "x"}},
                  {"powerups", Json::array({Json{{"name", "magnet"}, {"level", -2}}})}});
    EXPECT_EQ(m.tokens, 0u);
    EXPECT_EQ(m.lives, 0u);
    EXPECT_EQ(m.arcadeHighScore, 0u);
    // A bad entry becomes 0 in its own place, so later scores stay with their levels.
    EXPECT_EQ(m.highScores, (std::vector<std::uint32_t>{100, 0, 0}));
    ASSERT_EQ(m.powerups.size(), 1u);
    EXPECT_EQ(m.powerups[0]->level, 0u);
}

TEST_F(GameMember, ListsStoredAsKeyedRecordsReplaceTheLists) {
    Member m(Json::parse(R"({"skins": {"0": 0, "1": 4}, "stars": {"0": 3, "1": 1},
                             "powerups": {"0": {"name": "boots", "level": 2}, "1": {"name": "bonus", "level": 1}}})"));
    // The values are taken in order and replace the default list, so its single 0 is not kept in
    // front.
    EXPECT_EQ(m.skins, (std::vector<std::uint32_t>{0, 4}));
    EXPECT_EQ(m.stars, (std::vector<std::uint32_t>{3, 1}));
    ASSERT_EQ(m.powerups.size(), 2u);
    EXPECT_EQ(m.powerups[1]->name, "bonus");

    // A list that is no list at all leaves the current one.
    m.fromJSON(Json{{"skins", 7}});
    EXPECT_EQ(m.skins, (std::vector<std::uint32_t>{0, 4}));
}

TEST_F(GameMember, WornShirtMustBeOwnedAndListed) {
    struct Case {
        const char* name;
        Json skins;
        std::uint32_t selected;
        std::uint32_t expected;
    };
    // Skin 2 is owned but absent from the configured list, which is enough to fall back to skin 0.
    const Case cases[] = {
        {"owned and listed", Json::array({0, 3}), 3, 3},
        {"not owned", Json::array({0}), 3, 0},
        {"no longer listed", Json::array({0, 2}), 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Member m(Json{{"skins", c.skins}, {"selectedSkin", c.selected}});
        EXPECT_EQ(m.selectedSkin, c.expected);
    }
}

TEST_F(GameMember, OldGiftTimesAreDroppedOnRead) {
    Member m(
        Json{{"receivededRequest", Json{{"old", now() - 21600001}, {"new", now() - 21599000}, {"bad", "yesterday"}}}});
    EXPECT_EQ(m.receivededRequest, Json({{"new", now() - 21599000}}));

    Member corrupt(Json{{"receivededRequest", "nobody"}});
    EXPECT_EQ(corrupt.receivededRequest, Json::object());
}

TEST_F(GameMember, SaveIsDroppedWhenTheSocialIdentityChanged) {
    profile->load();  // a guest
    reg.game.member->facebookId = "100";
    profile->save(true);
    // Adding a life normally saves locally, so this covers the local path as well as the explicit
    // save.
    profile->addLife();
    EXPECT_EQ(count("save"), 0u);
    EXPECT_EQ(count("localSave"), 0u);
}

}
