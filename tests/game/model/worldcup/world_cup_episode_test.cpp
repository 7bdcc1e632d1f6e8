/*
 * Drives an episode through its three ways of unlocking, by tokens, by premium currency and by
 * three friends, and through inviting and storing. Each test acts on an episode and then checks
 * the profile and the calls recorded by the fakes. calls() lists the game object's calls first,
 * then the ui's, then Facebook's, so an expected list is grouped by object and does not show the
 * order in time between two of them.
 */
#include "game/model/worldcup/world_cup_episode.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "game/model/profile_fixture.hpp"
#include "lib/meta/json_utils.hpp"

namespace {

using game::WorldCupEpisode;
using lib::Json;
using testing_support::ProfileTest;

using WorldCupEpisodeTest = ProfileTest;

const std::vector<std::string> kUnlockSteps2018 = {"ui showWorldCup true", "fb openGraphWorldCupUnlocked 2018",
                                                   "fb shareWorldCupUnlocked 2018"};

TEST_F(WorldCupEpisodeTest, TokenPriceGrowsWithTheSquareOfTheIndex) {
    struct Case {
        std::uint32_t year;
        std::uint32_t price;
    };
    // With the fixture's base 0, rate 10000 and power 2, 2022 has index 2 and costs 10000 * 2 * 2
    // = 40000. Years before 2014 cost nothing.
    const Case cases[] = {{2014, 0}, {2018, 10000}, {2022, 40000}, {2026, 90000}, {2030, 160000}, {0, 0}, {2013, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(WorldCupEpisode(c.year).tokenPrice(), c.price);
    }
    reg.game.config["costs"] = Json{{"episodeBase", 1}, {"episodeRate", 10000}, {"episodePow", 2}};
    // The tuning record was read earlier, so the changed costs count only after it is read again.
    // The raw price for 2018 is then 1 + 10000 = 10001.
    retune();
    EXPECT_EQ(WorldCupEpisode(2018).tokenPrice(), 20000u);  // rounded up to a whole 10000
}

TEST_F(WorldCupEpisodeTest, BuyingWithTokens) {
    auto episode = std::make_shared<WorldCupEpisode>(2018);
    // One token short of the price, to test the boundary.
    profile->tokens = 9999;
    EXPECT_FALSE(episode->buyWithTokens());
    EXPECT_FALSE(episode->unlocked);
    EXPECT_EQ(profile->tokens, 9999u);
    EXPECT_FALSE(profile->episode);
    EXPECT_EQ(calls(), std::vector<std::string>{"ui showBuyTokens"});

    clearCalls();
    profile->tokens = 10000;
    EXPECT_TRUE(episode->buyWithTokens());
    EXPECT_TRUE(episode->unlocked);
    EXPECT_EQ(profile->tokens, 0u);
    EXPECT_EQ(profile->episode, episode);
    // The save line is built from the profile after the purchase, with the tokens spent and the
    // episode attached, so it matches only if the save came after both changes.
    const std::vector<std::string> expected = {
        R"(addAction /log {"type":"episode","quantity":10000,"opt":"2018"})",
        R"(trackEvent consumeTokens episode {"quantity":10000,"opt":"2018"})",
        "save " + profile->toJSON().dump(),
        kUnlockSteps2018[0],
        kUnlockSteps2018[1],
        kUnlockSteps2018[2],
    };
    EXPECT_EQ(calls(), expected);

    // Already unlocked: nothing charged, the unlock steps again.
    clearCalls();
    // Enough for a second purchase, so an unchanged balance shows that no charge was tried.
    profile->tokens = 10000;
    EXPECT_TRUE(episode->buyWithTokens());
    EXPECT_EQ(profile->tokens, 10000u);
    EXPECT_EQ(count("addAction"), 0u);
    EXPECT_EQ(count("save "), 1u);
    EXPECT_EQ(count("ui showWorldCup"), 1u);
}

TEST_F(WorldCupEpisodeTest, BuyingWithPremium) {
    auto episode = std::make_shared<WorldCupEpisode>(2022);
    EXPECT_FALSE(episode->buyWithBucks());
    EXPECT_FALSE(episode->unlocked);
    // The 9 is items.episode from the fixture's configuration.
    EXPECT_EQ(calls(), std::vector<std::string>{"consumePremium 9 episode null"});

    clearCalls();
    reg.game.premiumPays = true;
    EXPECT_TRUE(episode->buyWithBucks());
    EXPECT_TRUE(episode->unlocked);
    EXPECT_EQ(profile->episode, episode);
    EXPECT_EQ(count("consumePremium"), 1u);
    EXPECT_EQ(count("fb shareWorldCupUnlocked 2022"), 1u);
}

TEST_F(WorldCupEpisodeTest, ThreeDistinctFriendsUnlock) {
    auto episode = std::make_shared<WorldCupEpisode>(2018);
    episode->addFriend("A");
    episode->addFriend("A");  // recorded once, but stored and saved all the same
    EXPECT_EQ(episode->friendCount(), 1);
    EXPECT_EQ(count("save "), 2u);
    EXPECT_EQ(profile->episode, episode);
    episode->addFriend("B");
    EXPECT_FALSE(episode->unlocked);
    episode->addFriend("C");
    EXPECT_TRUE(episode->unlocked);
    EXPECT_EQ(episode->friend1, "A");
    EXPECT_EQ(episode->friend2, "B");
    EXPECT_EQ(episode->friend3, "C");
    EXPECT_EQ(count("ui showWorldCup true"), 1u);

    // Full slots: the unlock steps again.
    episode->addFriend("D");
    EXPECT_EQ(count("ui showWorldCup true"), 2u);
    EXPECT_EQ(episode->friend3, "C");
}

TEST_F(WorldCupEpisodeTest, ThePlayerNeverHelpsThemself) {
    // Has to be set before load(), through which the profile learns the player's own id. Of the
    // five ids added below, "me1" and the empty one take no slot, so two slots are filled and the
    // third stays free.
    reg.game.member->facebookId = "me1";
    profile->load();
    auto episode = std::make_shared<WorldCupEpisode>(2018);
    for (const char* id : {"me1", "", "A", "me1", "B"}) episode->addFriend(id);
    EXPECT_EQ(episode->friend1, "A");
    EXPECT_EQ(episode->friend2, "B");
    EXPECT_FALSE(episode->friend3);
    EXPECT_FALSE(episode->unlocked);
}

TEST_F(WorldCupEpisodeTest, AFriendAlreadyInALaterSlotIsNotCountedTwice) {
    // A stored record with a hole before a filled slot.
    auto episode = std::make_shared<WorldCupEpisode>(2018);
    // Filling the first free slot without looking further would store "A" twice, in friend1 and
    // friend2. The count has to stay at 1, and "B" and "C" then take the two free slots and unlock
    // the episode.
    lib::JSONUtils::fromJSON(*episode, Json{{"friend1", nullptr}, {"friend2", "A"}});
    episode->addFriend("A");
    EXPECT_EQ(episode->friendCount(), 1);
    episode->addFriend("B");
    episode->addFriend("C");
    EXPECT_TRUE(episode->unlocked);
}

TEST_F(WorldCupEpisodeTest, InvitingStoresAtOnceAndSharesOnceTheRequestIsDone) {
    auto episode = std::make_shared<WorldCupEpisode>(2026);
    episode->inviteFriends();
    EXPECT_EQ(profile->episode, episode);
    EXPECT_EQ(count("save "), 1u);
    EXPECT_EQ(count("fb sendRequestAskEpisode"), 1u);
    // The request is still unanswered, so running the loop must not bring the share forward.
    loop.drain();
    EXPECT_EQ(count("fb shareAskWorldCup"), 0u);
    reg.facebook.askEpisodeAnswer.resolve();
    loop.drain();
    EXPECT_EQ(count("fb shareAskWorldCup 2026"), 1u);

    // A request that fails offers no share.
    episode->inviteFriends();
    reg.facebook.askEpisodeAnswer.reject(lib::Value("cancelled"));
    loop.drain();
    // Still the one share from the first invitation, whereas the save count rises to 2 because the
    // episode is stored before the answer is known.
    EXPECT_EQ(count("fb shareAskWorldCup"), 1u);
    EXPECT_EQ(count("save "), 2u);
}

TEST_F(WorldCupEpisodeTest, StoredAsItsFiveAttributes) {
    // The comparison is on the dumped text, so the order of the attributes counts, and empty
    // friend slots have to appear as null.
    WorldCupEpisode e(2030, true);
    e.friend2 = "B";
    EXPECT_EQ(lib::JSONUtils::toJSON(e).dump(),
              R"({"year":2030,"unlocked":true,"friend1":null,"friend2":"B","friend3":null})");
}

}
