/*
 * Drives the Android client, and in one test the base client, against a fake SDK and a scripted
 * HTTP sender, so the test itself decides what SDK steps, dialogs and network requests answer. A
 * call hands back a Promise; the test then answers the request by its index in m_http.calls and
 * drains m_loop so that the continuations run. Time comes from the loop as well: advancing it
 * brings session expiry and load timeouts. Covered are login with its two permission steps, the
 * expiry margin, dialogs, pictures with their storage cache, and answers that arrive after the
 * client is gone.
 */
#include "lib/multiplatform/facebook/facebook_api_mobile.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "lib/multiplatform/facebook/facebook_api_android.hpp"
#include "lib/multiplatform/facebook/facebook_fixture.hpp"
#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "lib/utils/time_utils.hpp"
#include "platform/runtime/bitmap.hpp"
#include "platform/vendor/social_sdk_fake.hpp"
#include "support/scripted_http_sender.hpp"

namespace {

using lib::FacebookAPIAndroid;
using lib::Json;
using lib::Promise;
using lib::Value;
using platform::SocialSdk;
using testing_support::fieldsOf;
using testing_support::okReply;

// The clients are not handed m_http: creating the sender is enough for their requests to land in
// its list. Fixture members outlive the clients local to a test, which are given a pointer to
// m_sdk.
class FacebookAPIMobileTest : public testing_support::MultiplatformTest {
protected:
    // Answers the "/me" request of a login with the player's info.
    void answerInfo(std::size_t index = 0) {
        // A failed ASSERT leaves just this helper, not the calling test; it keeps the index below
        // in range.
        ASSERT_GT(m_http.calls.size(), index);
        EXPECT_NE(m_http.calls[index].request.url.find("/me"), std::string::npos);
        m_http.reply(index, okReply(R"({"id":"1001","name":"Zelmo","locale":"fr_FR"})"));
        m_loop.drain();
    }
    // A client logged in through the fake SDK, with a session of `expiresInMs`.
    std::unique_ptr<FacebookAPIAndroid> loggedIn(double expiresInMs = 3600000) {
        auto fb = std::make_unique<FacebookAPIAndroid>(&m_sdk, "app1", "turfbolt");
        // With info already set, the login sends no "/me" request, so tests using this client can
        // count m_http.calls from 0.
        fb->info = Json{{"id", "1001"}};
        // now() is in milliseconds and the SDK's expiry in seconds: the default 3600000 gives the
        // present second plus 3600.
        m_sdk.expirySeconds = (lib::TimeUtils::now() + expiresInMs) / 1000;
        Promise login = fb->login(false);
        m_loop.drain();
        EXPECT_TRUE(login.isFulfilled());
        return fb;
    }

    platform::SocialSdkFake m_sdk;
    testing_support::ScriptedHttpSender m_http;
};

TEST_F(FacebookAPIMobileTest, InitialisesTheSdk) {
    FacebookAPIAndroid fb(&m_sdk, "app1");
    EXPECT_EQ(m_sdk.appId, "app1");
    EXPECT_TRUE(m_sdk.gpuSurface);
    fb.trackInstall();
    EXPECT_EQ(m_sdk.installs, std::vector<std::string>{"app1"});
}

// Every road through the two permission steps and the session taken at the end.
TEST_F(FacebookAPIMobileTest, LoginRoads) {
    // In order: granted, cancelled, error text. The cases below pair {false, true, ""} with
    // "cancelled" and a filled text with the reason it leads to.
    const SocialSdk::LoginAnswer ok{true, false, ""};
    const SocialSdk::LoginAnswer failed{false, false, ""};
    // An empty answer queue belongs to a step the login should not reach. The steps are compared
    // as a whole list, so both a missing and an additional permission request fail the case.
    struct Case {
        const char* name;
        bool sessionOpen, forced;
        std::deque<SocialSdk::LoginAnswer> read, publish;
        std::vector<std::string> steps;
        Value failure;  // absent: the login succeeds
    };
    // A read step that fails ends the login before publish is asked for. A failure without text
    // gets a reason naming its step, such as "unknown_error_read"; a text is passed on as it is,
    // like "NETWORK", except "APPLICATION_TURNED_OFF", which is translated. An open session skips
    // both steps unless the login is forced.
    const Case cases[] = {
        {"fresh", false, false, {ok}, {ok}, {"read:email", "publish:publish_actions"}, Value()},
        {"open session reused", true, false, {}, {}, {}, Value()},
        {"forced with an open session", true, true, {ok}, {ok}, {"read:email", "publish:publish_actions"}, Value()},
        {"read cancelled", false, false, {{false, true, ""}}, {}, {"read:email"}, Value("cancelled")},
        {"application off",
         false,
         false,
         {{false, false, "APPLICATION_TURNED_OFF"}},
         {},
         {"read:email"},
         Value("facebook.applicationDisabled")},
        {"read without text", false, false, {failed}, {}, {"read:email"}, Value("unknown_error_read")},
        {"publish without text",
         false,
         false,
         {ok},
         {failed},
         {"read:email", "publish:publish_actions"},
         Value("unknown_error_publish")},
        {"publish error text",
         false,
         false,
         {ok},
         {{false, false, "NETWORK"}},
         {"read:email", "publish:publish_actions"},
         Value("NETWORK")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own SDK, so recorded steps and an open session do not leak into the
        // next one. The HTTP sender is shared, which is why the request count is taken before the
        // login.
        platform::SocialSdkFake sdk;
        sdk.sessionOpen = c.sessionOpen;
        sdk.readAnswers = c.read;
        sdk.publishAnswers = c.publish;
        // Two hours ahead, well past the five minutes a session must still have to count as valid.
        sdk.expirySeconds = lib::TimeUtils::now() / 1000 + 7200;
        FacebookAPIAndroid fb(&sdk, "app1");
        const std::size_t before = m_http.calls.size();
        Promise login = fb.login(c.forced);
        m_loop.drain();
        EXPECT_EQ(sdk.steps, c.steps);
        if (c.failure.isUndefined()) {
            // Granted permissions are not enough: the promise is fulfilled only after the "/me"
            // request has its answer.
            answerInfo(before);
            ASSERT_TRUE(login.isFulfilled());
            // The result holds just the id and the token; the name and locale from the reply are
            // not part of it.
            EXPECT_EQ(login.result().json(), (Json{{"id", "1001"}, {"token", "TOKEN-1"}}));
            EXPECT_TRUE(fb.isSessionValid());
        } else {
            EXPECT_EQ(login.result(), c.failure);
            // A login that fails in a permission step never gets as far as the network.
            EXPECT_EQ(m_http.calls.size(), before);
            EXPECT_FALSE(fb.isSessionValid());
        }
    }
    // The token is handed out in the login result but must not appear in the log.
    EXPECT_FALSE(loggedHas("TOKEN-1"));
}

// Info that fails right after fresh permissions ends the login with the network's reason. Info
// that fails on a reused session gives that session a second chance through the permission steps,
// so the promise stays open meanwhile.
TEST_F(FacebookAPIMobileTest, AFailedInfoClosesTheSession) {
    FacebookAPIAndroid fb(&m_sdk, "app1");
    Promise login = fb.login(false);
    m_loop.drain();
    platform::HttpReply down;
    down.error = platform::HttpErrorKind::Transport;
    m_http.reply(0, down);
    m_loop.drain();
    EXPECT_EQ(login.result(), Value("ioError"));
    EXPECT_EQ(m_sdk.steps.back(), "close");

    // A reused session whose info fails: the permission steps run again.
    m_sdk.sessionOpen = true;
    Promise again = fb.login(false);
    m_loop.drain();
    m_http.replyOk(1, "{}");  // empty info: "no data"
    m_loop.drain();
    // The first login gives read, publish, close. The second starts on the open session without
    // steps, closes it after the empty info, then asks for read and publish again; its new "/me"
    // request is number 2.
    EXPECT_EQ(m_sdk.steps, (std::vector<std::string>{"read:email", "publish:publish_actions", "close", "close",
                                                     "read:email", "publish:publish_actions"}));
    answerInfo(2);
    EXPECT_TRUE(again.isFulfilled());

    // An exception from the SDK while the token is fetched has to turn into a rejection carrying
    // an error value, rather than leave the loop.
    m_sdk.throwOnToken = true;
    Promise broken = fb.login(true);
    m_loop.drain();
    ASSERT_TRUE(broken.isRejected());
    EXPECT_TRUE(broken.result().isError());
}

TEST_F(FacebookAPIMobileTest, SessionExpiry) {
    // An SDK without expiry: a day from the login.
    m_sdk.expirySeconds = 0;
    FacebookAPIAndroid fb(&m_sdk, "app1");
    fb.info = Json{{"id", "1001"}};  // from the server client's cache: no request
    Promise login = fb.login(false);
    m_loop.drain();
    EXPECT_TRUE(login.isFulfilled());
    EXPECT_TRUE(m_http.calls.empty());
    // A day is 86400000 ms. This advance leaves 300001 ms, still valid; one more millisecond
    // leaves exactly 300000, which no longer counts, so the margin is strictly more than five
    // minutes.
    m_loop.advance(86400000 - 300001);
    EXPECT_TRUE(fb.isSessionValid());
    m_loop.advance(1);
    EXPECT_FALSE(fb.isSessionValid());

    // Four minutes from expiry: nothing goes out.
    auto soon = loggedIn(4 * 60000);
    // The login itself was fulfilled with 240000 ms left; it is the later use of the session that
    // is refused.
    EXPECT_FALSE(soon->isSessionValid());
    // The results are read without draining the loop, so the refusal has to come at once.
    EXPECT_EQ(soon->graph("/me").result(), Value("session_expired"));
    EXPECT_EQ(soon->request("m", "ask_lives", "1,2").result(), Value("session_expired"));
    EXPECT_EQ(soon->share("t", "m", "u", "p").result(), Value("session_expired"));
    // Both ways out are checked, because graph calls use HTTP while request and share open SDK
    // dialogs.
    EXPECT_TRUE(m_http.calls.empty());
    EXPECT_TRUE(m_sdk.dialogs.empty());
}

TEST_F(FacebookAPIMobileTest, RequestRecipientsAreLimitedToFifty) {
    auto fb = loggedIn();
    struct Case {
        int count;
        // Below 50 the recipients must go out exactly as given. From 50 on the order is left open
        // and the ids are checked as a set.
        bool sameOrder;
    };
    for (const Case c : {Case{49, true}, Case{50, false}, Case{120, false}}) {
        SCOPED_TRACE(c.count);
        std::string ids;
        std::set<std::string> all;
        for (int i = 0; i < c.count; ++i) {
            ids += (i ? "," : "") + std::to_string(1000 + i);
            all.insert(std::to_string(1000 + i));
        }
        fb->request("Lives?", "ask_lives", ids).silent();
        const Json& params = m_sdk.dialogs.back().params;
        EXPECT_EQ(m_sdk.dialogs.back().method, "apprequests");
        EXPECT_EQ(params["data"], "ask_lives");
        EXPECT_EQ(params["frictionlessRequests"], true);
        const std::string to = params["to"].get<std::string>();
        std::set<std::string> sent;
        std::size_t start = 0;
        int n = 0;
        // The condition is always true because of the comma operator; the break ends the loop once
        // no comma is left, after the last id has been counted. For "1000,1001" the first round
        // takes 4 characters, the second finds no comma and substr stops at the end of the text,
        // so n is 2.
        for (std::size_t end; (end = to.find(',', start)), true; start = end + 1) {
            sent.insert(to.substr(start, end - start));
            ++n;
            if (end == std::string::npos) break;
        }
        // 49 ids all go out, 50 just fit, and 120 are cut to 50.
        EXPECT_EQ(n, std::min(c.count, 50));
        EXPECT_EQ(sent.size(), static_cast<std::size_t>(n));  // no one twice
        for (const std::string& id : sent) EXPECT_TRUE(all.count(id)) << id;
        if (c.sameOrder) {
            EXPECT_EQ(to, ids);
        }
    }
}

TEST_F(FacebookAPIMobileTest, DialogReplies) {
    auto fb = loggedIn();
    struct Case {
        const char* name;
        Json reply;
        bool fulfilled;
        Value result;
    };
    // "params" is read as a query string: "to%5B0%5D=11" decodes to "to[0]=11" and joins
    // "to[1]=12" in one array, while "request" stays a plain string. The text "null" as an error
    // means the player cancelled; another error rejects with the entire reply, and a null reply
    // gives "unknownError".
    const Case cases[] = {
        {"recipients", Json{{"params", "request=77&to%5B0%5D=11&to[1]=12"}}, true,
         Value(Json{{"request", "77"}, {"to", Json::array({"11", "12"})}})},
        {"error null", Json{{"error", "null"}}, false, Value("cancelled")},
        {"cancelled", Json{{"cancelled", true}}, false, Value("cancelled")},
        {"cancel", Json{{"cancel", 1}}, false, Value("cancelled")},
        {"other error", Json{{"error", Json{{"code", 4}}}}, false, Value(Json{{"error", Json{{"code", 4}}}})},
        {"no reply", Json(nullptr), false, Value("unknownError")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Promise p = fb->request("m", "ask_lives", "11,12");
        m_sdk.answerDialog(c.reply);
        m_loop.drain();
        EXPECT_EQ(p.isFulfilled(), c.fulfilled);
        EXPECT_EQ(p.result(), c.result);
    }
    Promise shared = fb->share("Title", "Msg", "https://game/link", "https://game/pic.png", "12", "ref-x");
    EXPECT_EQ(m_sdk.dialogs.back().method, "feed");
    // The whole object is compared, so a key added to the dialog fails here too.
    EXPECT_EQ(m_sdk.dialogs.back().params, (Json{{"link", "https://game/link"},
                                                 {"name", "Title"},
                                                 {"description", "Msg"},
                                                 {"picture", "https://game/pic.png"},
                                                 {"to", "12"}}));
    m_sdk.answerDialog(Json{{"params", "post_id=5_6"}});
    m_loop.drain();
    EXPECT_EQ(shared.result(), Value("post_id=5_6"));  // unparsed
}

TEST_F(FacebookAPIMobileTest, PicturesAreSharedAndCached) {
    auto fb = loggedIn();
    // Promises are shared per id and size, downloads per address. Sizes 64 and 100 both lead to
    // the 50 x 50 address, so a and c are different promises waiting for one request.
    Promise a = fb->loadPicture("42", "", 64);
    Promise b = fb->loadPicture("42", "", 64);
    Promise c = fb->loadPicture("42", "", 100);
    EXPECT_TRUE(a == b);  // one load per id and size
    EXPECT_FALSE(a == c);
    m_loop.drain();
    ASSERT_EQ(m_http.calls.size(), 1u);  // one download of the one 50 x 50 address
    EXPECT_EQ(m_http.calls[0].request.url, "https://graph.facebook.com/42/picture?width=50&height=50");
    m_http.replyOk(0, testing_support::pngOf(50, 50));
    m_loop.drain();
    ASSERT_TRUE(a.isFulfilled());
    ASSERT_TRUE(c.isFulfilled());
    // The bitmap keeps the width of the downloaded picture and is not scaled to the 64 asked for.
    EXPECT_EQ(a.result().as<platform::Bitmap>()->width, 50);

    // Stored under a hash of its address, and read back from storage next time.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir / "facebook")) {
        EXPECT_EQ(entry.path().filename().string().find("42"), std::string::npos);
        ++files;
    }
    EXPECT_EQ(files, 1u);
    Promise again = fb->loadPicture("42", "", 64);
    m_loop.drain();
    EXPECT_TRUE(again.isFulfilled());
    EXPECT_EQ(m_http.calls.size(), 1u);

    struct Case {
        const char* name;
        std::string id, url;
        // False where the id or address must be turned down before a request is made; the body is
        // then unused.
        bool requested;
        std::string body;
        Value failure;
    };
    const Case cases[] = {
        {"not a picture", "43", "", true, "<html>", Value("load_failed")},
        {"id that climbs", "../me", "", false, "", Value("load_failed")},
        {"local path as url", "44", "/etc/passwd", false, "", Value("load_failed")},
        {"other scheme", "45", "file:///etc/passwd", false, "", Value("load_failed")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::size_t before = m_http.calls.size();
        Promise p = fb->loadPicture(k.id, k.url, 64);
        m_loop.drain();
        // Must hold before the reply below, which uses `before` as the index of the new request.
        ASSERT_EQ(m_http.calls.size(), before + (k.requested ? 1 : 0));
        if (k.requested) m_http.replyOk(before, k.body);
        m_loop.drain();
        EXPECT_EQ(p.result(), k.failure);
    }

    Promise cancelled = fb->loadPicture("46", "https://cdn.example/p46.jpg", 64);
    m_loop.drain();
    // The load is already under way here. Cancelling names the id and address without a size, and
    // the waiting promise ends with "load_failed", not "cancelled".
    fb->cancelPicture("46", "https://cdn.example/p46.jpg");
    m_loop.drain();
    EXPECT_EQ(cancelled.result(), Value("load_failed"));
}

TEST_F(FacebookAPIMobileTest, BasePicturesLoadWithoutASession) {
    // No session is set: pictures load without a token, while graph calls are refused without one.
    lib::FacebookAPI base;
    Promise p = base.loadPicture("7", "", 64);
    m_loop.drain();
    ASSERT_EQ(m_http.calls.size(), 1u);
    m_http.replyOk(0, testing_support::pngOf(2, 2));
    m_loop.drain();
    EXPECT_TRUE(p.isFulfilled());
    EXPECT_FALSE(std::filesystem::exists(m_dir / "facebook"));  // no storage cache here
    Promise late = base.loadPicture("8", "", 64);
    // No reply is given, so the load has to give up by itself within 7000 ms.
    m_loop.advance(7000);
    EXPECT_EQ(late.result(), Value("load_failed"));
}

// The SDK may answer after a reboot dropped the member: the answer reaches nothing.
TEST_F(FacebookAPIMobileTest, LateSdkAnswersReachNothing) {
    m_sdk.holdAnswers = true;
    auto fb = std::make_unique<FacebookAPIAndroid>(&m_sdk, "app1");
    Promise login = fb->login(false);
    // The client goes while the SDK still holds the answer to the read step. The answer that
    // follows must not touch the destroyed client, yet the caller's promise still has to settle.
    fb.reset();
    m_sdk.answerHeld();
    m_loop.drain();
    EXPECT_EQ(login.result(), Value("cancelled"));
    // The late answer did not start the publish step.
    EXPECT_EQ(m_sdk.steps, std::vector<std::string>{"read:email"});

    m_sdk.holdAnswers = false;
    auto other = loggedIn();
    Promise dialog = other->request("m", "d", "1");
    other.reset();
    // A complete answer, which would fulfil the request if the client still existed.
    m_sdk.answerDialog(Json{{"params", "to%5B0%5D=1"}});
    m_loop.drain();
    EXPECT_EQ(dialog.result(), Value("cancelled"));
}

}
