/*
 * Tests the base client without an SDK: a small subclass puts a session in place directly. The
 * tests start calls, inspect the recorded requests in m_http.calls, answer them by index and drain
 * the loop so that the promises settle. They cover the five-minute margin, the token and verb
 * fields, deletion of repeated requests, stories that become forbidden, and friends fetched in one
 * query or two depending on the graph prefix. The indexes run on through a whole test, so an added
 * call shifts the later ones.
 */
#include "lib/multiplatform/facebook/facebook_api.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "lib/utils/time_utils.hpp"
#include "support/scripted_http_sender.hpp"

namespace {

using lib::FacebookAPI;
using lib::Json;
using lib::Promise;
using lib::Value;

// The base client with a session, as a logged-in variant would hold one.
struct LoggedIn : FacebookAPI {
    using FacebookAPI::FacebookAPI;
    // setSession takes the expiry as a point in time in milliseconds, so the time left is added to
    // now().
    void session(double expiresInMs) { setSession("TOKEN", lib::TimeUtils::now() + expiresInMs); }
};

// Looking up a missing name with [] adds an empty entry, so the tests check absence with count().
std::map<std::string, std::string> fieldsOf(const platform::HttpRequest& r) {
    return {r.fields.begin(), r.fields.end()};
}

class FacebookAPITest : public testing_support::MultiplatformTest {
protected:
    platform::HttpReply ok(const std::string& body) {
        platform::HttpReply r;
        r.status = 200;
        r.body = body;
        return r;
    }
    testing_support::ScriptedHttpSender m_http;
};

TEST_F(FacebookAPITest, SessionNeedsMoreThanFiveMinutesLeft) {
    LoggedIn fb;
    EXPECT_FALSE(fb.isSessionValid());
    // 240000 ms is under the margin of 300000; the 300001 used further down is just over it.
    fb.session(4 * 60000);
    EXPECT_FALSE(fb.isSessionValid());
    Promise call = fb.graph("/me");
    // Rejected at once, before the loop is drained.
    ASSERT_TRUE(call.isRejected());
    EXPECT_EQ(call.result(), Value("session_expired"));
    EXPECT_TRUE(m_http.calls.empty());
    fb.session(300001);
    EXPECT_TRUE(fb.isSessionValid());
}

TEST_F(FacebookAPITest, GraphCallsCarryTheTokenAndTheVerb) {
    LoggedIn fb(std::nullopt, std::nullopt, "/v2.0");
    fb.session(3600000);
    // The verb travels as the field "method" on an ordinary GET. The prefix given to the
    // constructor goes between host and path: "/v2.0" and "/123" give "/v2.0/123".
    Promise del = fb.graph("/123", Json{{"a", "b"}}, "delete", 7000);
    ASSERT_EQ(m_http.calls.size(), 1u);
    // The reference points into the list of calls, so it is used up before the next call adds to
    // that list.
    const platform::HttpRequest& r = m_http.calls[0].request;
    EXPECT_EQ(r.method, platform::HttpMethod::Get);
    EXPECT_EQ(r.url, "https://graph.facebook.com/v2.0/123");
    auto fields = fieldsOf(r);
    EXPECT_EQ(fields["a"], "b");
    EXPECT_EQ(fields["access_token"], "TOKEN");
    EXPECT_EQ(fields["method"], "delete");
    EXPECT_EQ(fields.count("time"), 1u);
    m_http.reply(0, ok(R"({"success":true})"));
    m_loop.drain();
    EXPECT_EQ(del.result(), Value(Json{{"success", true}}));

    fb.graph("/me").silent();
    EXPECT_EQ(fieldsOf(m_http.calls[1].request).count("method"), 0u);  // "get" is not sent

    struct Case {
        const char* name;
        platform::HttpReply reply;
        Value failure;
    };
    platform::HttpReply timeout;
    timeout.error = platform::HttpErrorKind::Timeout;
    platform::HttpReply down;
    down.error = platform::HttpErrorKind::Transport;
    // A reply with status 200 still fails when its body is not JSON. Timeouts keep a reason of
    // their own, which callers such as openGraph depend on.
    const Case cases[] = {{"not json", ok("<html>"), Value("bad_json")},
                          {"timeout", timeout, Value("timeout")},
                          {"transport", down, Value("ioError")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Promise p = fb.graph("/me");
        // Answers the newest call; the silent "/me" at index 1 stays unanswered.
        m_http.reply(m_http.calls.size() - 1, c.reply);
        m_loop.drain();
        ASSERT_TRUE(p.isRejected());
        EXPECT_EQ(p.result(), c.failure);
    }
}

TEST_F(FacebookAPITest, InfoSetFromOutsideAnswersWithoutARequest) {
    // This client has no session, yet getInfo is fulfilled, since info that is already present
    // needs no graph call.
    FacebookAPI fb;
    fb.info = Json{{"id", "42"}, {"name", "Zelmo"}};
    Promise p = fb.getInfo();
    m_loop.drain();
    EXPECT_EQ(p.result(), Value(fb.info));
    EXPECT_TRUE(m_http.calls.empty());
}

TEST_F(FacebookAPITest, RepeatedRequestsOfOneSenderAreDeleted) {
    LoggedIn fb;
    fb.session(3600000);
    Promise p = fb.getRequests();
    // A repeat has both the same data and the same sender. 502_7 repeats 501_7; 503_7 comes from
    // the same sender with other data and stays; 504 has neither field and stays too. The order is
    // kept.
    Json reply{{"data", Json::array({Json{{"id", "501_7"}, {"data", "ask_lives"}, {"from", Json{{"id", "7"}}}},
                                     Json{{"id", "502_7"}, {"data", "ask_lives"}, {"from", Json{{"id", "7"}}}},
                                     Json{{"id", "503_7"}, {"data", "give_lives"}, {"from", Json{{"id", "7"}}}},
                                     Json{{"id", "504"}}})}};
    m_http.reply(0, ok(reply.dump()));
    m_loop.drain();
    ASSERT_TRUE(p.isFulfilled());
    Json kept = p.result().json();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0]["id"], "501_7");
    EXPECT_EQ(kept[1]["id"], "503_7");
    EXPECT_EQ(kept[2]["id"], "504");
    ASSERT_EQ(m_http.calls.size(), 2u);  // the repeat is deleted on the network
    EXPECT_EQ(m_http.calls[1].request.url, "https://graph.facebook.com/502_7");
    EXPECT_EQ(fieldsOf(m_http.calls[1].request)["method"], "delete");
}

TEST_F(FacebookAPITest, OpenGraphIsForbiddenAfterAFailureOtherThanTimeout) {
    // This client lacks a session as well, so the reason shows that the app data is checked first.
    FacebookAPI noApp;
    EXPECT_EQ(noApp.openGraph("t", "i", "d", "score", "goal").result(), Value("noAppData"));

    LoggedIn fb("app1", "turfbolt");
    fb.session(3600000);
    Promise story = fb.openGraph("t", "i", "d", "score", "goal");
    ASSERT_EQ(m_http.calls.size(), 1u);
    EXPECT_EQ(m_http.calls[0].request.url, "https://graph.facebook.com/me/objects/turfbolt:goal");
    // The object is sent as JSON text inside a single field.
    EXPECT_EQ(Json::parse(fieldsOf(m_http.calls[0].request)["object"]),
              (Json{{"app_id", "app1"}, {"title", "t"}, {"image", "i"}, {"description", "d"}}));
    m_http.reply(0, ok(R"({"id":"obj9"})"));
    m_loop.drain();
    ASSERT_EQ(m_http.calls.size(), 2u);
    EXPECT_EQ(m_http.calls[1].request.url, "https://graph.facebook.com/me/turfbolt:score");
    // The id from the first reply goes into the second call, in a field named after the object
    // type.
    EXPECT_EQ(fieldsOf(m_http.calls[1].request)["goal"], "obj9");
    platform::HttpReply down;
    down.error = platform::HttpErrorKind::Transport;
    m_http.reply(1, down);  // a failed action forbids nothing
    m_loop.drain();
    EXPECT_EQ(story.result(), Value("ioError"));

    platform::HttpReply timeout;
    timeout.error = platform::HttpErrorKind::Timeout;
    Promise timedOut = fb.openGraph("t", "i", "d", "score", "goal");
    // Index 2 proves that the failed action did not block this story, and index 3 below that the
    // timeout did not either.
    m_http.reply(2, timeout);
    m_loop.drain();
    EXPECT_EQ(timedOut.result(), Value("timeout"));

    Promise failed = fb.openGraph("t", "i", "d", "score", "goal");
    m_http.reply(3, down);
    m_loop.drain();
    EXPECT_EQ(failed.result(), Value("ioError"));
    Promise after = fb.openGraph("t", "i", "d", "score", "goal");
    EXPECT_EQ(after.result(), Value("openGraphForbidden"));
    // Two calls for the first story, one for the timeout and one for the failure; the forbidden
    // story sent none.
    EXPECT_EQ(m_http.calls.size(), 4u);
}

TEST_F(FacebookAPITest, FriendsQueryDependsOnTheGraphPrefix) {
    LoggedIn old;
    old.session(3600000);
    old.getFriends(true).silent();
    ASSERT_EQ(m_http.calls.size(), 1u);
    // Without a prefix one query fetches the friends.
    EXPECT_EQ(m_http.calls[0].request.url, "https://graph.facebook.com/fql");
    EXPECT_NE(fieldsOf(m_http.calls[0].request)["q"].find("uid1 = me()) AND is_app_user = 1"), std::string::npos);

    LoggedIn fb(std::nullopt, std::nullopt, "/v2.0");
    fb.session(3600000);
    Promise friends = fb.getFriends(true);
    // One earlier call plus two sent together: index 1 answers with players of the app, index 2
    // with friends who can be invited.
    ASSERT_EQ(m_http.calls.size(), 3u);
    m_http.reply(1, ok(R"({"data":[{"id":"1","name":"A","is_verified":true}]})"));
    m_http.reply(2, ok(R"({"data":[{"id":"X","name":"B","picture":{"data":{"url":"http://p"}}}]})"));
    m_loop.drain();
    ASSERT_TRUE(friends.isFulfilled());
    // Players come first. A missing picture becomes null, while a missing "is_verified" is left
    // out; is_app_user depends on which reply the friend came in.
    EXPECT_EQ(
        friends.result().json(),
        (Json::array(
            {Json{{"uid", "1"}, {"name", "A"}, {"picture", nullptr}, {"is_verified", true}, {"is_app_user", true}},
             Json{{"uid", "X"}, {"name", "B"}, {"picture", "http://p"}, {"is_app_user", false}}})));
}

// Ids from the network become graph paths only when they are ids: digits and "_".
TEST_F(FacebookAPITest, OnlyNetworkIdsBecomeGraphPaths) {
    struct Case {
        const char* id;
        bool valid;
    };
    // The slash, the dots and the question mark would change the path or add a query. "AVinv" is
    // the kind of id an invitable friend has, and it is no path either.
    const Case cases[] = {{"123", true},         {"900_1001", true}, {"", false},     {"../me", false},
                          {"12/friends", false}, {"12?x=1", false},  {"AVinv", false}};
    LoggedIn fb;
    fb.session(3600000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(FacebookAPI::isNetworkId(c.id), c.valid);
        const std::size_t before = m_http.calls.size();
        // A single object is accepted as well as a list, and the delete goes out without draining
        // the loop.
        fb.consumeRequests(Json{{"id", c.id}});
        EXPECT_EQ(m_http.calls.size(), before + (c.valid ? 1 : 0));
    }
}

}
