// The social network end to end: the scripted SDK for the login and the dialogs, and a
// loopback graph server over real HTTP for the player, friends, pictures, requests and stories.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lib/multiplatform/facebook/facebook_api_android.hpp"
#include "lib/multiplatform/facebook/facebook_fixture.hpp"
#include "platform/runtime/bitmap.hpp"
#include "platform/runtime/storage.hpp"
#include "platform/vendor/social_sdk_fake.hpp"
#include "support/http_test_transport.hpp"
#include "support/loopback_server.hpp"
#include "support/temp_dir.hpp"

namespace {

using lib::Json;
using lib::Promise;
using lib::Value;
using testing_support::LoopbackServer;

// What the graph server saw.
struct Graph {
    // The server's handlers run on threads of their own while the test reads the same fields, so
    // both sides go through locked().
    std::mutex mutex;
    std::vector<std::string> deleted;
    std::vector<std::string> posts;
    // Counts the pictures actually served; a cache hit leaves it unchanged.
    int pictureDownloads = 0;
    bool objectsFail = false;

    // Runs f with the mutex held and returns its result by value, so no reference into the fields
    // outlives the lock. f must not call locked() again, because std::mutex cannot be locked twice
    // by one thread.
    template <class F>
    auto locked(F f) {
        std::lock_guard lock(mutex);
        return f(*this);
    }
};

class FacebookLoopbackTest : public ::testing::Test {
protected:
    // The storage directory is a process-wide setting. It is reset in TearDown, before the members
    // are destroyed and the temporary directory with them.
    void SetUp() override { platform::setStorageDirectory(storage.path); }
    void TearDown() override { platform::setStorageDirectory({}); }

    // Every call gives a new client on the same SDK, server and storage, which is how the test
    // plays a later boot. The graph address is replaced before the client is used, so its requests
    // go to the loopback server.
    std::unique_ptr<lib::FacebookAPIAndroid> client() {
        auto fb = std::make_unique<lib::FacebookAPIAndroid>(&sdk, "app1", "turfbolt", true, "/v2.0");
        fb->setGraphUrl(server.url(""));
        return fb;
    }
    Promise settled(Promise p) {
        // Runs the loop until the promise settles. A failed wait is reported but the promise is
        // still returned, possibly pending, so callers check isFulfilled() next.
        EXPECT_TRUE(http.loop.runUntil([&] { return !p.isPending(); }));
        return p;
    }
    static void reply(httplib::Response& res, const Json& body) { res.set_content(body.dump(), "application/json"); }

    testing_support::TempDir storage{"facebook"};
    // Declared before the server whose handlers use it: members are destroyed in reverse order, so
    // the server goes first.
    Graph graph;
    LoopbackServer server{[this](LoopbackServer&, httplib::Server& s) {
        // Every graph call carries the session's token; the verb comes as `method`.
        s.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
            // Picture loads carry no token, so they are let through.
            const bool picture = req.path.find("/picture") != std::string::npos || req.path.starts_with("/pics/");
            if (picture || req.get_param_value("access_token") == "TOKEN-1") {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            // A wrong token gets status 400, and Handled keeps the routes below from running, so
            // such a call leaves no trace in Graph.
            res.status = 400;
            reply(res, Json{{"error", Json{{"message", "bad token"}}}});
            return httplib::Server::HandlerResponse::Handled;
        });
        s.Get("/v2.0/me", [](const httplib::Request& req, httplib::Response& res) {
            EXPECT_EQ(req.get_param_value("fields"), "id,name,verified,currency,locale");
            reply(res, Json{{"id", "1001"}, {"name", "Zelmo"}, {"verified", true}, {"locale", "fr_FR"}});
        });
        s.Get("/v2.0/me/friends", [](const httplib::Request&, httplib::Response& res) {
            // The "next" address must not be followed: the test later expects two friends in all,
            // one from here and one from the invitable list.
            reply(res, Json{{"data", Json::array({Json{{"id", "11"}, {"name", "Ann"}, {"is_verified", true}}})},
                            {"paging", Json{{"next", "https://elsewhere/page2"}}}});
        });
        s.Get("/v2.0/me/invitable_friends", [this](const httplib::Request&, httplib::Response& res) {
            // The picture address can be built from the server itself because the handler runs
            // only when a request arrives, after the server has started.
            reply(res,
                  Json{{"data",
                        Json::array({Json{{"id", "AVinv"},
                                          {"name", "Bob"},
                                          {"picture", Json{{"data", Json{{"url", server.url("/pics/bob.png")}}}}}}})}});
        });
        s.Get("/v2.0/me/apprequests", [](const httplib::Request&, httplib::Response& res) {
            // The first two share sender and data, so 901_1001 is the repeat; 902_1001 differs in
            // its data.
            reply(res, Json{{"data", Json::array({
                                         Json{{"id", "900_1001"}, {"data", "ask_lives"}, {"from", Json{{"id", "11"}}}},
                                         Json{{"id", "901_1001"}, {"data", "ask_lives"}, {"from", Json{{"id", "11"}}}},
                                         Json{{"id", "902_1001"}, {"data", "give_lives"}, {"from", Json{{"id", "11"}}}},
                                     })}});
        });
        // Matches ids made of two numbers joined by "_", such as 900_1001. A GET without the
        // "delete" verb is answered too but not recorded.
        s.Get(R"(/v2.0/(\d+_\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            if (req.get_param_value("method") == "delete")
                graph.locked([&](Graph& g) { g.deleted.push_back(req.matches[1]); });
            reply(res, Json(true));
        });
        s.Get("/v2.0/me/objects/turfbolt:goal", [this](const httplib::Request& req, httplib::Response& res) {
            EXPECT_EQ(req.get_param_value("method"), "post");
            // The post is noted before the failure flag is read, under one lock, so a refused
            // story is counted as well.
            const bool fail = graph.locked([&](Graph& g) {
                g.posts.push_back("object " + req.get_param_value("object"));
                return g.objectsFail;
            });
            if (fail) {
                res.status = 500;
                return;
            }
            reply(res, Json{{"id", "obj77"}});
        });
        s.Get("/v2.0/me/turfbolt:score", [this](const httplib::Request& req, httplib::Response& res) {
            graph.locked([&](Graph& g) { g.posts.push_back("action goal=" + req.get_param_value("goal")); });
            reply(res, Json{{"id", "act5"}});
        });
        // Serves both picture routes and counts each download, which makes the client's caching
        // visible.
        auto picture = [this](const httplib::Request&, httplib::Response& res) {
            graph.locked([](Graph& g) { return ++g.pictureDownloads; });
            res.set_content(testing_support::pngOf(50, 50), "image/png");
        };
        // Pictures by id have no "/v2.0" in their path, unlike the graph calls.
        s.Get(R"(/(\d+)/picture)", picture);
        s.Get("/pics/bob.png", picture);
    }};
    testing_support::HttpTestTransport http;
    platform::SocialSdkFake sdk;
};

// One client goes through all the steps, and later ones build on earlier ones: the login supplies
// the token the graph calls need, and the server's lists and counters keep growing to the end.
TEST_F(FacebookLoopbackTest, LoginFriendsPicturesRequestsAndStories) {
    sdk.expirySeconds = 0;  // the SDK knows no expiry: a day
    auto fb = client();

    Promise login = settled(fb->login(false));
    ASSERT_TRUE(login.isFulfilled()) << login.result().toString();
    EXPECT_EQ(login.result().json(), (Json{{"id", "1001"}, {"token", "TOKEN-1"}}));
    EXPECT_EQ(sdk.steps, (std::vector<std::string>{"read:email", "publish:publish_actions"}));
    // info holds the full "/me" reply, while the login result above has just the id and token.
    EXPECT_EQ(fb->info["name"], "Zelmo");

    Promise friends = settled(fb->getFriends());
    ASSERT_TRUE(friends.isFulfilled()) << friends.result().toString();
    const Json list = friends.result().json();
    ASSERT_EQ(list.size(), 2u);
    // Friends who already play come before those who can be invited.
    EXPECT_EQ(list[0]["uid"], "11");
    EXPECT_EQ(list[0]["is_app_user"], true);
    EXPECT_EQ(list[1]["uid"], "AVinv");
    EXPECT_EQ(list[1]["picture"], server.url("/pics/bob.png"));

    // Pictures: two callers of one picture share one download; a later client (the next
    // boot) reads both from the storage cache.
    const std::string bobUrl = list[1]["picture"].get<std::string>();
    // Neither call has been answered when the second is made, so both wait for the same load, and
    // settling ann1 settles ann2. With Bob's picture that makes 2 downloads.
    Promise ann1 = fb->loadPicture("11", "", 64);
    Promise ann2 = fb->loadPicture("11", "", 64);
    Promise bob = fb->loadPicture("AVinv", bobUrl, 64);
    settled(ann1);
    settled(bob);
    ASSERT_TRUE(ann1.isFulfilled()) << ann1.result().toString();
    EXPECT_TRUE(ann2.isFulfilled());
    EXPECT_TRUE(bob.isFulfilled());
    EXPECT_EQ(graph.locked([](Graph& g) { return g.pictureDownloads; }), 2);
    {
        // This client has no promises from before, so it must go to storage. Ann's picture is
        // asked for at 100 instead of 64 and is still found, because files are stored by address
        // and not by size.
        auto nextBoot = client();
        Promise cached = settled(nextBoot->loadPicture("11", "", 100));
        Promise cachedBob = settled(nextBoot->loadPicture("AVinv", bobUrl, 64));
        EXPECT_TRUE(cached.isFulfilled());
        EXPECT_TRUE(cachedBob.isFulfilled());
        EXPECT_EQ(graph.locked([](Graph& g) { return g.pictureDownloads; }), 2);
    }

    // A request through the SDK's dialog; the recipients come back as a list.
    Promise request = fb->request("Send me lives!", "ask_lives", "11,AVinv");
    // The dialog is open as soon as request() returns, so it can be answered without running the
    // loop first.
    ASSERT_EQ(sdk.dialogs.size(), 1u);
    EXPECT_EQ(sdk.dialogs[0].params["to"], "11,AVinv");
    sdk.answerDialog(Json{{"params", "request=900&to%5B0%5D=11&to%5B1%5D=AVinv"}});
    settled(request);
    EXPECT_EQ(request.result().json()["to"], Json::array({"11", "AVinv"}));

    // Pending requests: the repeat of one sender's "ask_lives" is deleted on the network.
    Promise pending = settled(fb->getRequests());
    ASSERT_TRUE(pending.isFulfilled()) << pending.result().toString();
    // Left are 900_1001 and 902_1001, in the order they came.
    ASSERT_EQ(pending.result().json().size(), 2u);
    EXPECT_EQ(pending.result().json()[1]["id"], "902_1001");
    // Waits until the repeat's delete has reached the server. Consuming earlier could let another
    // delete overtake it, and deleted[0] below would no longer be certain.
    ASSERT_TRUE(http.loop.runUntil([&] { return graph.locked([](Graph& g) { return !g.deleted.empty(); }); }));
    fb->consumeRequests(pending.result().json());
    ASSERT_TRUE(http.loop.runUntil([&] { return graph.locked([](Graph& g) { return g.deleted.size() == 3; }); }));
    // A copy, so sorting it does not disturb the server's list.
    auto deleted = graph.locked([](Graph& g) { return g.deleted; });
    EXPECT_EQ(deleted[0], "901_1001");
    std::sort(deleted.begin() + 1, deleted.end());  // consumed together: any order
    EXPECT_EQ(deleted, (std::vector<std::string>{"901_1001", "900_1001", "902_1001"}));

    // A story: the object, then the action naming it.
    Promise story = settled(fb->openGraph("Goal!", "https://game/goal.png", "Scored", "score", "goal"));
    ASSERT_TRUE(story.isFulfilled()) << story.result().toString();
    EXPECT_EQ(story.result().json()["id"], "act5");
    const auto posts = graph.locked([](Graph& g) { return g.posts; });
    ASSERT_EQ(posts.size(), 2u);
    // Skips the 7 characters of "object ", which the handler puts before the JSON text.
    EXPECT_EQ(
        Json::parse(posts[0].substr(7)),
        (Json{{"app_id", "app1"}, {"title", "Goal!"}, {"image", "https://game/goal.png"}, {"description", "Scored"}}));
    // The id the server gave the object comes back in the action.
    EXPECT_EQ(posts[1], "action goal=obj77");

    // The graph refuses a story: stories stay forbidden for the life of this client.
    graph.locked([](Graph& g) { return g.objectsFail = true; });
    Promise refused = settled(fb->openGraph("Goal!", "i", "d", "score", "goal"));
    // The server's status 500 reaches the caller as "ioError".
    EXPECT_EQ(refused.result(), Value("ioError"));
    // The server would accept stories again from here on, so the next refusal can come only from
    // the client.
    graph.locked([](Graph& g) { return g.objectsFail = false; });
    // Rejected at once, without settled().
    Promise forbidden = fb->openGraph("Goal!", "i", "d", "score", "goal");
    EXPECT_EQ(forbidden.result(), Value("openGraphForbidden"));
    // Object and action of the first story plus the refused object make 3; the forbidden story
    // never reached the server.
    EXPECT_EQ(graph.locked([](Graph& g) { return g.posts.size(); }), 3u);
}

}
