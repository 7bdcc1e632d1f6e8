#include <gtest/gtest.h>

#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_facebook.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/time_utils.hpp"
#include "shell_game_world.hpp"

using namespace lib;

namespace {
struct OnlineNetwork : NetworkAPI {
    bool isConnected() const override { return true; }
};

// The social network's request dialog answered by hand; every call recorded.
struct ScriptedSocial : FacebookAPI {
    struct Call {
        std::string data, ids;
        Deferred reply;
    };
    std::vector<Call> requests;
    void logIn() { setSession("token", TimeUtils::now() + 3600000); }
    Promise request(const std::string&, const Json& data, const std::string& ids) override {
        requests.push_back({data.is_string() ? data.get<std::string>() : data.dump(), ids, Deferred()});
        return requests.back().reply.promise();
    }
};

// A game whose only request type is lives.
struct GiftsSocial : MiniGameFacebook {
    using MiniGameFacebook::MiniGameFacebook;
    Json getRequestTypes() const override { return Json{{"lives", {"Send me a ball", "Here is a ball"}}}; }
};

struct SocialWorld : testing_support::ShellGameWorld {
    ScriptedSocial* social = nullptr;
    GiftsSocial facebook{game};

    SocialWorld() {
        auto network = std::make_unique<ScriptedSocial>();
        social = network.get();
        game.external().facebook = std::move(network);
        game.external().network = std::make_unique<OnlineNetwork>();
        start();
        Member& me = game.account();
        me.facebookId = "100";
        for (const char* id : {"1", "2", "3"}) {
            auto f = std::make_shared<FacebookFriend>();
            f->id = id;
            f->name = std::string("friend ") + id;
            me.facebookFriends.push_back(f);
        }
        social->logIn();
    }
    std::vector<Json> actions(const std::string& path) {
        std::vector<Json> out;
        for (const Json& a : game.account().actions) {
            if (a["action"] == path) out.push_back(a);
        }
        return out;
    }
    static Json request(const char* id, const char* data, const char* from) {
        return Json{{"id", id}, {"data", data}, {"from", {{"id", from}, {"name", "x"}}}};
    }
};
}  // namespace

TEST(MiniGameFacebook, AcceptingAnAskAndAnAnswerConfirmsAndAnswersTheAskers) {
    SocialWorld w;
    Json accepted = Json::array({SocialWorld::request("r1", "ask_lives", "1"), SocialWorld::request("r2", "send_lives", "2"),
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
    for (int i = 0; i < 20 && done.isPending(); ++i) w.loop.drain();
    ASSERT_TRUE(done.isRejected()) << "a failed answer means no reload and a rejection";
    EXPECT_EQ(done.result().str(), "cancelled");
    EXPECT_EQ(w.actions("/facebook/confirm").size(), 1u) << "the confirmation stays queued";
}

TEST(MiniGameFacebook, SentRequestsCountTheirRecipients) {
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
    w.game.account().facebookId.reset();
    Promise story = w.facebook.openGraph("t", "i", "d", "score", "level");
    EXPECT_TRUE(story.isRejected());
    EXPECT_EQ(story.result().str(), "facebook.required");
}

TEST(MiniGameFacebook, LaunchLinksYieldAnAskOnlyFromAFriendOnce) {
    SocialWorld w;
    w.game.config()["query"] = Json{{"lives_from", "100"}, {"lives_fromName", "me"}};
    Json requests = Json::array();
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
    EXPECT_FALSE(requests[0].contains("id"));
    w.facebook.addURIRequests(requests);
    EXPECT_EQ(requests.size(), 1u) << "at most once per run";
}

TEST(MiniGameFacebook, PickerWithoutNetworkRejectsCancelledAndLeavesNoSlot) {
    SocialWorld w;
    struct Offline : NetworkAPI {};
    w.game.external().network = std::make_unique<Offline>();
    Promise first = w.facebook.showSelectFriends();
    w.loop.drain();
    ASSERT_TRUE(first.isRejected());
    EXPECT_EQ(first.result().str(), "cancelled");
    w.game.external().network = std::make_unique<OnlineNetwork>();
    Promise second = w.facebook.showSelectFriends();
    EXPECT_FALSE(second == first);
    Promise third = w.facebook.showSelectFriends();
    EXPECT_TRUE(second == third) << "single flight while the picker is open";
}
