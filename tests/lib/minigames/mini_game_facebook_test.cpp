/*
 * Drives the social side of a game through a world whose network is scripted by the test. Requests
 * enter through acceptRequests, sendRequest or addURIRequests. Confirmations and counts end up as
 * queued actions, read back by path with w.actions, while outgoing requests land in
 * w.social->requests with a reply that the test resolves or rejects. Promise handlers run from the
 * loop, so a test drains it after settling a reply and before checking what follows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_facebook.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/time_utils.hpp"
#include "social_world.hpp"

using namespace lib;

namespace {
using testing_support::OnlineNetwork;

// A game whose request types are lives and episode.
struct GiftsSocial : MiniGameFacebook {
    using MiniGameFacebook::MiniGameFacebook;
    // The keys are the part of the request data behind the underscore: "lives" makes ask_lives and
    // send_lives known, while ask_unknown finds no entry and is skipped.
    Json getRequestTypes() const override {
        return Json{{"lives", {"Send me a ball", "Here is a ball"}}, {"episode", {"Send me a key", "Here is a key"}}};
    }
};

using SocialWorld = testing_support::SocialWorldOf<GiftsSocial>;
}

TEST(MiniGameFacebook, AcceptingAnAskAndAnAnswerConfirmsAndAnswersTheAskers) {
    SocialWorld w;
    // r1 and r3 share a type, so their senders merge into one answer, "1,3". r2 is itself an
    // answer and is confirmed instead. r4 has an unknown type, and r5 has neither data nor sender,
    // so missing fields must be tolerated.
    Json accepted =
        Json::array({SocialWorld::request("r1", "ask_lives", "1"), SocialWorld::request("r2", "send_lives", "2"),
                     SocialWorld::request("r3", "ask_lives", "3"), SocialWorld::request("r4", "ask_unknown", "3"),
                     Json{{"id", "r5"}}});
    Promise done = w.facebook.acceptRequests(accepted);
    w.loop.drain();
    auto confirms = w.actions("/facebook/confirm");
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0]["type"], "confirm_lives");
    EXPECT_EQ(confirms[0]["from"], "2") << "ids go out as text";
    ASSERT_EQ(w.social->requests.size(), 1u) << "one answer for both askers; unknown types are skipped";
    EXPECT_EQ(w.social->requests[0].data, "send_lives");
    EXPECT_EQ(w.social->requests[0].ids, "1,3");

    w.social->requests[0].reply.reject("cancelled");
    w.loop.drain();
    // The rejection may pass through several chained promises, each needing another turn of the
    // loop. The bound of 20 turns a promise that never settles into a failed assertion instead of
    // a hang.
    for (int i = 0; i < 20 && done.isPending(); ++i) w.loop.drain();
    ASSERT_TRUE(done.isRejected()) << "a failed answer means no reload and a rejection";
    EXPECT_EQ(done.result().str(), "cancelled");
    EXPECT_EQ(w.actions("/facebook/confirm").size(), 1u) << "the confirmation stays queued";
}

TEST(MiniGameFacebook, SentRequestsCountTheirRecipients) {
    // A reply without a recipient list still fulfils the promise but queues nothing, so total and
    // to are not compared in that row. One recipient puts its id in to; three give a total of 3
    // and a to of 0.
    struct Case {
        const char* name;
        Json reply;
        std::size_t queued;
        Json total, to;
    };
    const Case cases[] = {
        {"no recipient list", Json::object(), 0, nullptr, nullptr},
        {"one recipient", Json{{"to", {"123"}}}, 1, 1, "123"},
        {"three recipients", Json{{"to", {"1", "2", "3"}}}, 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SocialWorld w;
        // The same three ids are asked in each case, so the count must come from the reply: the
        // second case yields a total of 1 although "1,2,3" was asked.
        Promise sent = w.facebook.sendRequest("ask_lives", "Send me a ball", "1,2,3");
        w.loop.drain();
        ASSERT_EQ(w.social->requests.size(), 1u);
        w.social->requests[0].reply.resolve(c.reply);
        w.loop.drain();
        EXPECT_TRUE(sent.isFulfilled());
        auto queued = w.actions("/facebook/request");
        ASSERT_EQ(queued.size(), c.queued);
        if (c.queued) {
            EXPECT_EQ(queued[0]["total"], c.total);
            EXPECT_EQ(queued[0]["to"], c.to);
            EXPECT_EQ(queued[0]["type"], "ask_lives");
        }
    }
}

TEST(MiniGameFacebook, StoriesNeedALinkedAccount) {
    SocialWorld w;
    // Without the linked id the promise is already rejected when openGraph returns; no drain is
    // needed before the check.
    w.game.account().facebookId.reset();
    Promise story = w.facebook.openGraph("t", "i", "d", "score", "level");
    EXPECT_TRUE(story.isRejected());
    EXPECT_EQ(story.result().str(), "facebook.required");
}

TEST(MiniGameFacebook, LaunchLinksYieldAnAskOnlyFromAFriendOnce) {
    SocialWorld w;
    w.game.config()["query"] = Json{{"lives_from", "100"}, {"lives_fromName", "me"}};
    Json requests = Json::array();
    // The call consumes the query even when it adds no request, so a refused link is not looked at
    // again later.
    w.facebook.addURIRequests(requests);
    EXPECT_TRUE(requests.empty()) << "the player's own id adds nothing";
    EXPECT_TRUE(w.game.config()["query"].empty()) << "both keys are gone";

    w.game.config()["query"] = Json{{"lives_from", "999"}, {"lives_fromName", "stranger"}};
    w.facebook.addURIRequests(requests);
    EXPECT_TRUE(requests.empty()) << "a sender who is no friend adds nothing";

    w.game.config()["query"] = Json{{"lives_from", "2"}, {"lives_fromName", "friend 2"}};
    w.facebook.addURIRequests(requests);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["data"], "ask_lives");
    // An ask made from a link carries no id, unlike the ones built by SocialWorld::request, so
    // code that walks the list must not rely on one.
    EXPECT_FALSE(requests[0].contains("id"));
    w.facebook.addURIRequests(requests);
    EXPECT_EQ(requests.size(), 1u) << "at most once per run";
}

TEST(MiniGameFacebook, PickerWithoutNetworkRejectsCancelledAndLeavesNoSlot) {
    SocialWorld w;
    // Overrides nothing, so the picker meets the base class answers of NetworkAPI.
    struct Offline : NetworkAPI {};
    w.game.external().network = std::make_unique<Offline>();
    Promise first = w.facebook.showSelectFriends();
    w.loop.drain();
    ASSERT_TRUE(first.isRejected());
    EXPECT_EQ(first.result().str(), "cancelled");
    w.game.external().network = std::make_unique<OnlineNetwork>();
    // The network is back, and a promise different from the first shows that the rejected attempt
    // gave up its slot. The loop is not drained before the third call, so the second picker is
    // still open and its promise is shared.
    Promise second = w.facebook.showSelectFriends();
    EXPECT_FALSE(second == first);
    Promise third = w.facebook.showSelectFriends();
    EXPECT_TRUE(second == third) << "single flight while the picker is open";
}

TEST(MiniGameFacebook, RequestDataTable) {
    // The data is cut at the colon first, and the type is then taken behind the underscore of what
    // is left. "ask_episode:2018" gives base "ask_episode", type "episode" and detail "2018". In
    // "ask:_x" the underscore lies in the detail, so the base "ask" has no type.
    struct Case {
        const char* data;
        const char* type;
        const char* detail;
        const char* base;
    };
    const Case cases[] = {
        {"ask_lives2", "lives2", "", "ask_lives2"},
        {"ask_episode:2018", "episode", "2018", "ask_episode"},
        {"send_episode:2018", "episode", "2018", "send_episode"},
        {"nounderscore", "", "", "nounderscore"},
        {"ask:_x", "", "_x", "ask"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(requestType(c.data), c.type);
        EXPECT_EQ(requestDetail(c.data), c.detail);
        EXPECT_EQ(requestBaseData(c.data), c.base);
    }
    EXPECT_TRUE(isValidRequestDetail("2018"));
    EXPECT_FALSE(isValidRequestDetail("20 18"));
    // Made of digits, which are accepted above, so only the length, one over the limit, can make
    // it invalid.
    EXPECT_FALSE(isValidRequestDetail(std::string(kMaxRequestDetailLength + 1, '1')));
}

TEST(MiniGameFacebook, AnAskWithADetailIsAnsweredWithTheSameDetail) {
    SocialWorld w;
    // Askers are grouped by type and detail together: r1 and r3 share 2018, r2 stands alone with
    // 2022, and r4 without a detail forms its own group. The space in r5 makes its detail invalid.
    // r6 is an answer and leads to the confirmation.
    Json accepted = Json::array(
        {SocialWorld::request("r1", "ask_episode:2018", "1"), SocialWorld::request("r2", "ask_episode:2022", "2"),
         SocialWorld::request("r3", "ask_episode:2018", "3"), SocialWorld::request("r4", "ask_episode", "3"),
         SocialWorld::request("r5", "ask_episode:20 18", "2"), SocialWorld::request("r6", "send_episode:2018", "2")});
    w.facebook.acceptRequests(accepted);
    std::vector<std::pair<std::string, std::string>> sent;
    // Works whether the answers go out together or one after the other's reply: each round records
    // and resolves the calls still pending. The isPending check keeps an answered call from being
    // recorded twice.
    for (int i = 0; i < 10; ++i) {
        w.loop.drain();
        for (auto& call : w.social->requests) {
            if (call.reply.promise().isPending()) {
                sent.emplace_back(call.data, call.ids);
                call.reply.resolve(Json{{"to", {call.ids}}});
            }
        }
    }
    // Sorted so that the comparison does not depend on the order in which the groups are answered.
    std::sort(sent.begin(), sent.end());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"send_episode", "3"}, {"send_episode:2018", "1,3"}, {"send_episode:2022", "2"}};
    EXPECT_EQ(sent, expected) << "a malformed detail is skipped";
    auto confirms = w.actions("/facebook/confirm");
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0]["type"], "confirm_episode");
    for (const Json& counted : w.actions("/facebook/request")) {
        EXPECT_EQ(counted["type"], "send_episode") << "the server counts the data without the detail";
    }
}

TEST(MiniGameFacebook, LaunchLinkNamesArePlainAndShort) {
    // The second name hides a newline, a tab, DEL, U+0085 and the direction override U+202E. In
    // the third, the first \xc3 has no continuation byte and \xff is never valid, yet the \xc3\xa9
    // between them survives as é. The last has 25 characters; keeping 24 leaves 25 bytes, so the
    // limit counts characters, not bytes.
    struct Case {
        const char* name;
        std::string given, shown;
    };
    const Case cases[] = {
        {"plain", "Zoé A", "Zoé A"},
        {"control characters go", "Zo\n\té\x7f\xc2\x85 A\xe2\x80\xae", "Zoé A"},
        {"bytes that are not UTF-8 go", "Zo\xc3\xc3\xa9\xff", "Zoé"},
        {"cut to 24 characters, letters whole", std::string(23, 'a') + "éé", std::string(23, 'a') + "é"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SocialWorld w;
        // Sender "2" is a friend, so the request is made in each case and only the name varies.
        w.game.config()["query"] = Json{{"lives_from", "2"}, {"lives_fromName", c.given}};
        Json requests = Json::array();
        w.facebook.addURIRequests(requests);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0]["from"]["name"], c.shown);
    }
}
