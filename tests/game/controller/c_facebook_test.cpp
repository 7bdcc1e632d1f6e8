/*
 * Checks the game's side of the social features: gifts of lives, friends' help to unlock an
 * episode, free lives for invitations, shared links and request texts. The fixture joins the
 * controller to a scripted network that records each request and share and waits for the test to
 * answer. A typical test starts an action, drains the loop until a dialog or request appears,
 * answers it, and drains again before it reads the profile. The configuration lives in the
 * registry, in the shell's game object and in a parsed tuning, which have to be kept in step.
 */
#include "game/controller/c_facebook.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/controller/c_world_cup.hpp"
#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/model/run_tuning.hpp"
#include "game/model/worldcup/world_cup_episode.hpp"
#include "game/view/ui/worldcup/v_world_cup_balls_dialog.hpp"
#include "lib/minigames/social_world.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_friends_dialog.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_share_dialog.hpp"
#include "lib/minigames/view/v_mini_game_dialog_view_stack.hpp"
#include "lib/widgets/controls/button.hpp"
#include "support/asset_files.hpp"
#include "support/game/scoped_registry.hpp"
#include "support/game/ui_world.hpp"

namespace {

using game::CFacebook;
using lib::Json;
using lib::Promise;

constexpr double kHour = 3600000;

// The game's social controller on the shell's game object over the game's UI world (its theme
// and atlases), the scripted social network and a linked account ("100", friends "1" to "3"),
// with the shipped configuration, a fresh profile and the World Cup schedule in the registry.
class GameCFacebook : public ::testing::Test {
protected:
    using World = testing_support::SocialWorldOf<CFacebook, testing_support::GameUIWorld>;

    // Settings are copied into the shell's game object first and the two addresses replaced after,
    // or the shipped ones would overwrite them. The globals then point at members of this fixture,
    // so they are valid only while it lives.
    GameCFacebook() {
        const Json config = testing_support::readAssetJson("config/config.json");
        reg.game.config = config;
        for (const auto& [key, value] : config.items()) w.game.config()[key] = value;
        w.game.config()["mainUrl"] = "https://social.test/game/";
        w.game.config()["publicUrl"] = "https://cdn.test/";
        retune();
        game::G::theme = &w.theme();
        profile = std::make_unique<game::Member>();
        game::G::member = profile.get();
        game::G::cworldcup = &worldCup;
    }
    // The tuning is read once from the registry's configuration and does not follow later edits. A
    // test that changes a setting must call this afterwards, or the controller goes on with the
    // old value.
    void retune() {
        tuning = game::RunTuning::read(reg.game.config);
        game::G::tuning = &tuning;
    }
    double now() const { return w.loop.clock.epochMs(); }
    // Accepts the requests and lets the shell's acceptance (confirmations, reload) finish.
    Promise accept(const Json& requests) {
        // The promise may come back still pending when the acceptance waits for a request dialog.
        // Such callers answer the dialog and drain again; the limit of 20 rounds keeps the wait
        // from hanging.
        Promise done = w.facebook.acceptRequests(requests);
        for (int i = 0; i < 20 && done.isPending(); ++i) w.loop.drain();
        return done;
    }
    // Answers every request dialog still open, with its recipients.
    void answerRequests(bool succeed = true) {
        for (auto& call : w.social->requests) {
            // Skips requests already answered, so this can be called again after new ones were
            // sent.
            if (!call.reply.promise().isPending()) continue;
            if (succeed) call.reply.resolve(Json{{"to", Json::array({call.ids})}});
            else call.reply.reject("cancelled");
        }
        w.loop.drain();
    }
    template <class D>
    D* shownDialog() {
        // Gives null when no dialog is open or when it is of another type, so callers assert the
        // pointer before they use it.
        return dynamic_cast<D*>(w.root->layerDialogs->current());
    }

    testing_support::ScopedRegistry reg;  // first made, so the registry is restored last
    World w;
    game::RunTuning tuning = game::RunTuning::packaged();
    std::unique_ptr<game::Member> profile;
    game::CWorldCup worldCup;
};

// A gift is worth 2 lives and may pass the maximum: 7 becomes 9. A friend's gift counts again
// after seven hours but not after five. Two gift requests from one friend in the same acceptance
// count once, so 3 becomes 5 and not 7.
TEST_F(GameCFacebook, LivesGiftsTable) {
    struct Case {
        const char* name;
        std::uint32_t lives;
        double lastGiftHoursAgo;  // NaN: none taken from this friend
        std::vector<const char*> data;
        std::uint32_t livesAfter;
    };
    const double never = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"at the maximum the gift lifts the cap", 7, never, {"send_lives"}, 9},
        {"seven hours since the last gift", 3, 7, {"send_lives"}, 5},
        {"five hours since the last gift", 3, 5, {"send_lives"}, 3},
        {"lives2 brings the same gift", 3, never, {"send_lives2"}, 5},
        {"lives and lives2 of one friend: one gift", 3, never, {"send_lives", "send_lives2"}, 5},
        {"an ask brings nothing", 3, never, {"ask_lives"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile->lives = c.lives;
        profile->receivededRequest = Json::object();
        // The date of the last gift is kept in milliseconds under the sender's id. A missing key
        // means that none was taken, so the profile is emptied for each row first.
        if (!std::isnan(c.lastGiftHoursAgo)) profile->receivededRequest["2"] = now() - c.lastGiftHoursAgo * kHour;
        Json requests = Json::array();
        for (const char* data : c.data) requests.push_back(World::request("r", data, "2"));
        Promise done = accept(requests);
        // The acceptance sends confirmations of its own and goes on only when they are answered,
        // hence the second round of draining.
        answerRequests();
        for (int i = 0; i < 20 && done.isPending(); ++i) w.loop.drain();
        ASSERT_TRUE(done.isFulfilled());
        EXPECT_EQ(profile->lives, c.livesAfter);
        if (c.livesAfter > c.lives) {
            // The exact comparison works because the test clock does not move during the
            // acceptance. Rows without a gift are left out, as their old date need not change.
            EXPECT_EQ(profile->receivededRequest["2"], now());
        }
    }
}

// The gift is paid only after the confirmations succeed. Here one request would bring lives and
// the other would not, and a refusal must leave the 3 lives as they are.
TEST_F(GameCFacebook, FailedAcceptanceGivesNothing) {
    profile->lives = 3;
    Promise done = w.facebook.acceptRequests(
        Json::array({World::request("r1", "send_lives", "2"), World::request("r2", "ask_lives", "3")}));
    w.loop.drain();
    answerRequests(false);
    for (int i = 0; i < 20 && done.isPending(); ++i) w.loop.drain();
    ASSERT_TRUE(done.isRejected());
    EXPECT_EQ(profile->lives, 3u);
}

// Three different friends open the episode, with or without the year in their answer. Repeats,
// strangers, the player himself, another year and an unreadable year add nothing to the count.
TEST_F(GameCFacebook, EpisodeHelpCountsFromFriendsForTheEpisodeBeingUnlocked) {
    struct Case {
        const char* name;
        bool asked;  // the profile holds the locked 2018 episode; else none (the schedule's first)
        std::vector<std::pair<const char*, const char*>> answers;  // data, sender
        int friendsAfter;                                          // -1: the episode unlocked
    };
    const std::vector<Case> cases = {
        {"three friends unlock", true, {{"send_episode", "1"}, {"send_episode", "2"}, {"send_episode", "3"}}, -1},
        {"with the year, from another client",
         true,
         {{"send_episode:2018", "1"}, {"send_episode", "2"}, {"send_episode:2018", "3"}},
         -1},
        {"no episode asked yet: the first locked one",
         false,
         {{"send_episode", "1"}, {"send_episode", "2"}, {"send_episode", "3"}},
         -1},
        {"one friend twice counts once", true, {{"send_episode", "1"}, {"send_episode:2018", "1"}}, 1},
        {"a sender who is no friend", true, {{"send_episode", "9"}}, 0},
        {"the player's own id", true, {{"send_episode", "100"}}, 0},
        {"help for an episode not asked", true, {{"send_episode:2022", "1"}}, 0},
        {"a detail that is no year", true, {{"send_episode:soon", "1"}}, 0},
    };
    w.addFriend("100");  // a friend list that holds the player: still not help
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a new episode or from none, so friends counted in one row can't
        // help the next. With none, the acceptance has to create the episode itself.
        profile->episode = c.asked ? std::make_shared<game::WorldCupEpisode>(2018) : nullptr;
        reg.cui.log.calls.clear();
        Json requests = Json::array();
        for (const auto& [data, from] : c.answers) requests.push_back(World::request("r", data, from));
        ASSERT_TRUE(accept(requests).isFulfilled());
        const auto& episode = profile->episode;
        if (c.friendsAfter < 0) {
            ASSERT_TRUE(episode);
            EXPECT_EQ(episode->year, 2018u);
            EXPECT_TRUE(episode->unlocked);
            // The unlock shows the World Cup screen exactly once; the log was cleared above so
            // that earlier rows don't count.
            EXPECT_EQ(reg.cui.log.calls, std::vector<std::string>{"showWorldCup true"});
        } else {
            EXPECT_EQ(episode ? episode->friendCount() : 0, c.friendsAfter);
            EXPECT_FALSE(episode && episode->unlocked);
        }
    }
}

TEST_F(GameCFacebook, EpisodeHelpWhenEveryEpisodeIsOpenBringsNothing) {
    reg.game.config["nbLevel"] = 10;  // the 2014 episode only: no gate
    retune();
    ASSERT_TRUE(accept(Json::array({World::request("r", "send_episode", "1")})).isFulfilled());
    // No episode may be created just because help arrived.
    EXPECT_FALSE(profile->episode);
}

TEST_F(GameCFacebook, AskingForEpisodeHelpSendsTheYear) {
    // The profile holds no episode here, so the year must come from the first locked one of the
    // schedule, 2018.
    Promise asked = w.facebook.sendRequestAskEpisode();
    w.loop.drain();
    auto* picker = shownDialog<lib::VMiniGameFacebookFriendsDialog>();
    ASSERT_TRUE(picker);
    // Picks the first and third friend, which are the ids 1 and 3 that the request must carry.
    picker->selectFn({w.game.account().facebookFriends[0], w.game.account().facebookFriends[2]});
    w.loop.drain();
    ASSERT_EQ(w.social->requests.size(), 1u);
    EXPECT_EQ(w.social->requests[0].data, "ask_episode:2018");
    EXPECT_EQ(w.social->requests[0].ids, "1,3");
    w.social->requests[0].reply.resolve(Json{{"to", {"1", "3"}}});
    w.loop.drain();
    EXPECT_TRUE(asked.isFulfilled());

    // Closing the picker still lets the caller go on.
    Promise again = w.facebook.sendRequestAskEpisode();
    w.loop.drain();
    picker = shownDialog<lib::VMiniGameFacebookFriendsDialog>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->closeFn);
    // The promise is fulfilled here too, so callers can't take it as proof that a request was
    // sent; the count of requests stays at 1.
    picker->closeFn();
    w.loop.drain();
    EXPECT_TRUE(again.isFulfilled());
    EXPECT_EQ(w.social->requests.size(), 1u);
}

// All conditions must hold together: at least 30 friends, a network, no life left, and enough time
// since the last grant, where 13 hours will do and 11 will not. Apart from the first, each row
// that expects false breaks just one of them.
TEST_F(GameCFacebook, CanHaveFreeLivesTable) {
    struct Case {
        const char* name;
        int friends;
        double lastGrantHoursAgo;  // NaN: never
        bool online;
        std::uint32_t lives;
        bool expected;
    };
    const double never = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"30 friends", 30, never, true, 0, true},           {"29 friends", 29, never, true, 0, false},
        {"13 hours since the last", 30, 13, true, 0, true}, {"11 hours since the last", 30, 11, true, 0, false},
        {"no network", 30, never, false, 0, false},         {"one life left", 30, never, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's own three friends are removed first, so the count is exactly the row's.
        w.game.account().facebookFriends.clear();
        for (int i = 0; i < c.friends; ++i) w.addFriend(std::to_string(i + 1));
        profile->freeLivesDate = std::isnan(c.lastGrantHoursAgo) ? never : now() - c.lastGrantHoursAgo * kHour;
        profile->lives = c.lives;
        struct Network : lib::NetworkAPI {
            bool online = false;
            bool isConnected() const override { return online; }
        };
        auto network = std::make_unique<Network>();
        network->online = c.online;
        // The game object takes ownership of the network, so its answer is set before the move.
        w.game.external().network = std::move(network);
        EXPECT_EQ(w.facebook.canHaveFreeLives(), c.expected);
    }
}

// The grant gives 5 lives but not more than the maximum, so with a maximum of 3 the player gets 3.
// A failed invitation and a closed offer both reject the promise and leave him at 0.
TEST_F(GameCFacebook, FreeLivesOfferTable) {
    struct Case {
        const char* name;
        double maxLives;
        int outcome;  // 1: the invitation goes out, 0: it fails, -1: the player closes the offer
        std::uint32_t livesAfter;
    };
    const Case cases[] = {
        {"granted", 7, 1, 5},
        {"granted within the maximum", 3, 1, 3},
        {"failed invitation", 7, 0, 0},
        {"closed offer", 7, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reg.game.config["maxLives"] = c.maxLives;
        retune();
        // All rows share one world, so lives, grant date, requests and log go back to their start.
        // Otherwise the second row would find the grant of the first.
        profile->lives = 0;
        profile->freeLivesDate = std::numeric_limits<double>::quiet_NaN();
        w.social->requests.clear();
        reg.game.log.calls.clear();
        Promise offer = w.facebook.showInvitePopupFreeLives();
        w.loop.drain();
        auto* dialog = shownDialog<game::VWorldCupBallsDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->w(), 600.0f);
        EXPECT_EQ(dialog->h(), 700.0f);
        // The offer uses the same dialog as the World Cup balls, but without the way to buy.
        EXPECT_FALSE(dialog->buyButton()->visible());
        if (c.outcome < 0) {
            dialog->closeFn();
        } else {
            dialog->askButton()->click();
            // The request reaches the network only after the loop has run, so it can't be checked
            // straight after the click.
            w.loop.drain();
            ASSERT_EQ(w.social->requests.size(), 1u);
            EXPECT_EQ(w.social->requests[0].data, "ask_lives2");
            EXPECT_EQ(w.social->requests[0].ids, "1,2,3") << "every friend";
            answerRequests(c.outcome == 1);
        }
        w.loop.drain();
        EXPECT_EQ(offer.isFulfilled(), c.outcome == 1);
        EXPECT_EQ(offer.isRejected(), c.outcome != 1);
        EXPECT_EQ(profile->lives, c.livesAfter);
        // The date is set by a grant alone, so a player who closes the offer or whose invitation
        // fails does not start the waiting time.
        EXPECT_EQ(std::isnan(profile->freeLivesDate), c.outcome != 1);
        std::size_t sent = 0;
        // Counts the log entries that begin with "save ", whatever data follows.
        for (const auto& call : reg.game.log.calls) sent += call.rfind("save ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(sent, c.outcome == 1 ? 1u : 0u) << "the grant is sent to the server at once";
        // Compares addresses only and does not read the dialog, which may be gone once it has
        // closed.
        EXPECT_FALSE(w.root->layerDialogs->current() == dialog);
    }
}

TEST_F(GameCFacebook, AskForBallsLinkNamesThePlayerEncoded) {
    // The name holds a letter outside ASCII and a space. The link must carry the letter as its two
    // UTF-8 bytes, %C3%A9, and the space as %20, not as a plus sign.
    w.game.account().pseudo = "Zoé A";
    w.facebook.shareAskBalls();
    w.loop.drain();
    auto* dialog = shownDialog<lib::VMiniGameFacebookShareDialog>();
    // The share function is checked along with the dialog, since calling an empty one would throw.
    ASSERT_TRUE(dialog && dialog->shareFn);
    dialog->shareFn();
    w.loop.drain();
    ASSERT_EQ(w.social->shares.size(), 1u);
    EXPECT_EQ(w.social->shares[0].url, "https://social.test/game/?lives_from=100&lives_fromName=Zo%C3%A9%20A");
    EXPECT_EQ(w.social->shares[0].picture, "https://cdn.test/facebook/share/balls.jpg");
}

// Several types share one picture: the three successes use the same one, and a beaten friend gets
// the picture of the balls.
TEST_F(GameCFacebook, ShareTextureTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"highscore", "player_success"},
        {"highscoreWorldcup", "player_success"},
        {"skinUnlock", "player_success"},
        {"worldcupHelpNeeded", "worldcup_gate"},
        {"worldcupUnlock", "worldcup_unlocked"},
        {"balls", "balls"},
        {"friendBeaten", "balls"},
    };
    for (const auto& [type, texture] : cases) {
        SCOPED_TRACE(type);
        EXPECT_EQ(CFacebook::shareTextureName(type), texture);
    }
}

TEST_F(GameCFacebook, RequestTypesCarryTheConfiguredGift) {
    // The real English texts are loaded because the next checks compare finished sentences. The 2
    // in the text is the configured gift, the same number that raises 7 lives to 9 above.
    w.game.lang = std::make_unique<lib::Lang>("en", Json::parse(testing_support::readAssetText("lang/en.json")));
    const Json types = w.facebook.getRequestTypes();
    EXPECT_EQ(types["lives"], types["lives2"]);
    EXPECT_EQ(types["lives"][1], "Here are 2 balls for you!");
    EXPECT_EQ(types["episode"][0], w.game.lang->t("fb.sendRequest.ask_episode"));
}

// The shell keeps the controller under its own type. The cast must succeed, or code that holds
// only the shell's game object could not reach the game's social functions.
TEST_F(GameCFacebook, TakesTheShellsPlaceOnTheGameObject) {
    w.game.setFacebook(std::make_unique<CFacebook>(w.game));
    EXPECT_TRUE(dynamic_cast<game::GameSocial*>(w.game.facebook));
}

}
