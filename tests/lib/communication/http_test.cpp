/*
 * Checks Http::request at both ends: the method, URL, fields or body it hands to the sender, and
 * the way a reply, a time-out or an unusable request settles its promise. The scripted sender
 * records calls at once and answers them by index, while the manual loop supplies the clock, the
 * timers and the queued work. A test therefore replies first and then drains or advances the loop
 * before it looks at the promise. Rejections carry a record whose "type" names the kind of
 * failure.
 */
#include "lib/communication/http.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lib/log/log.hpp"
#include "lib/utils/number_text.hpp"
#include "support/amf_body.hpp"
#include "support/log_capture.hpp"
#include "support/manual_loop.hpp"
#include "support/scripted_http_sender.hpp"

using lib::Http;
using lib::Json;
using lib::Promise;
using lib::Value;
using platform::HttpErrorKind;
using platform::HttpFields;
using platform::HttpMethod;
using platform::HttpReply;
using testing_support::amf;
using testing_support::ManualLoop;
using testing_support::ScriptedHttpSender;

namespace {

// Joins the fields in sending order, so a misplaced or repeated field shows up in the comparison.
// Each field ends in a semicolon, which lets the expected time be appended as it is.
std::string fieldsText(const HttpFields& fields) {
    std::string out;
    for (const auto& [k, v] : fields) out += k + "=" + v + ";";
    return out;
}

// Meant for rejected promises, whose result is a record with a type. It returns a reference, so
// the promise must outlive its use.
const Json& typeOf(const Promise& p) { return p.result().json()["type"]; }

}

TEST(Http, BuildsTheFormFromTheData) {
    ManualLoop m;
    ScriptedHttpSender http;
    // Read once for all the requests below: the manual clock is not advanced in this test, so each
    // time field must match this value exactly.
    double now = m.clock.epochMs();
    std::string time = "time=" + lib::numberToString(now) + ";";

    (void)Http::request("POST", "http://game.test/save", Value(nullptr));
    (void)Http::request("post", "http://game.test/save", Value(Json::object()));
    (void)Http::request("POST", "http://game.test/save",
                        Value(Json{{"time", 5},
                                   {"amf", 1},
                                   {"name", "Zoë"},
                                   {"ok", true},
                                   {"ratio", 0.5},
                                   {"list", {1, 2}},
                                   {"none", nullptr}}));
    (void)Http::request("POST", "http://game.test/raw", Value("a=1&b=2"));
    (void)Http::request("get", "http://graph.test/me?fields=id", Value(Json{{"access_token", "T"}}));
    (void)Http::request("GET", "http://graph.test/me?fields=id", Value("x=1"));
    // The calls are recorded without draining the loop, and their number is asserted before they
    // are indexed.
    ASSERT_EQ(http.calls.size(), 6u);

    EXPECT_TRUE(http.calls[0].request.fields.empty()) << "no data: no body and no time";
    EXPECT_TRUE(http.calls[0].request.body.empty());
    EXPECT_EQ(http.calls[0].request.method, HttpMethod::Post);
    // An empty record still counts as data and so gets a time, unlike null.
    EXPECT_EQ(fieldsText(http.calls[1].request.fields), time);
    // Strings go out without quotes and the list as compact JSON. A null value is sent as the word
    // null, so dropping nulls is left to the caller.
    EXPECT_EQ(fieldsText(http.calls[2].request.fields), "amf=1;name=Zoë;ok=true;ratio=0.5;list=[1,2];none=null;" + time)
        << "the caller's time is replaced by the clock's, sent last";
    EXPECT_EQ(http.calls[3].request.body, "a=1&b=2");
    EXPECT_EQ(http.calls[4].request.method, HttpMethod::Get);
    EXPECT_EQ(fieldsText(http.calls[4].request.fields), "access_token=T;" + time);
    // Text data on a GET joins the query, here with "&" because the URL already has a "?".
    EXPECT_EQ(http.calls[5].request.url, "http://graph.test/me?fields=id&x=1");
}

TEST(Http, SettlesWithTheReplyOrItsFailure) {
    ManualLoop m;
    ScriptedHttpSender http;
    auto status = [](long code, std::string body = {}) {
        HttpReply r;
        r.status = code;
        r.body = std::move(body);
        return r;
    };
    auto failed = [](HttpErrorKind kind) {
        HttpReply r;
        r.error = kind;
        r.errorText = "curl says no";
        return r;
    };
    // A null rejected pointer marks a row that must fulfil; otherwise the fulfilled column is not
    // looked at.
    struct Case {
        const char* name;
        bool amf;
        HttpReply reply;
        Json fulfilled;        // expected value when fulfilled
        const char* rejected;  // expected type when rejected
    };
    // Zero and empty text decoded from AMF3 are rejected just like null, yet an empty plain-text
    // reply fulfils with "". The 500 row has an empty body and AMF3 on, but gives ioError and not
    // bad_amf, so the status is judged before the body.
    const std::vector<Case> cases = {
        {"text", false, status(200, "{\"data\":1}"), "{\"data\":1}", nullptr},
        {"empty text", false, status(200), "", nullptr},
        {"AMF3 record", true, status(200, amf(Json{{"data", {{"coins", 5}}}})), Json{{"data", {{"coins", 5}}}},
         nullptr},
        {"AMF3 null", true, status(200, amf(nullptr)), nullptr, "data_null"},
        {"AMF3 zero", true, status(200, amf(0)), nullptr, "data_null"},
        {"AMF3 empty text", true, status(200, amf("")), nullptr, "data_null"},
        {"truncated AMF3", true, status(200, std::string("\x0A\x0B\x01\x03", 4)), nullptr, "bad_amf"},
        {"empty AMF3 reply", true, status(200), nullptr, "bad_amf"},
        {"HTTP 404", false, status(404, "no"), nullptr, "ioError"},
        {"HTTP 500", true, status(500), nullptr, "ioError"},
        {"no connection", false, failed(HttpErrorKind::Transport), nullptr, "ioError"},
        {"refused address", false, failed(HttpErrorKind::Refused), nullptr, "securityError"},
        {"transport cap", false, failed(HttpErrorKind::Timeout), nullptr, "timeout"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        Promise p = Http::request("POST", "http://game.test/load", Value(Json::object()), c.amf);
        http.reply(i, c.reply);
        m.drain();
        if (c.rejected) {
            ASSERT_TRUE(p.isRejected());
            EXPECT_EQ(typeOf(p), c.rejected);
        } else {
            ASSERT_TRUE(p.isFulfilled());
            EXPECT_EQ(p.result().json(), c.fulfilled);
        }
    }
}

TEST(Http, TimeOutRejectsOnTimeAndTheLateReplyIsIgnored) {
    ManualLoop m;
    ScriptedHttpSender http;
    const testing_support::LogCapture logCapture;
    // The sid appears in both the URL and the data with different values, so the log checks below
    // show that each place is masked.
    Promise p =
        Http::request("POST", "http://game.test/save?sid=S1", Value(Json{{"sid", "S2"}, {"c", "C"}}), false, 3000);
    // The limit is exact: still pending at 2999, rejected at 3000.
    m.advance(2999);
    EXPECT_TRUE(p.isPending());
    m.advance(1);
    ASSERT_TRUE(p.isRejected());
    EXPECT_EQ(typeOf(p), "timeout");
    m.advance(1000);
    // The promise is already settled, so this reply must neither fulfil it nor change its type.
    http.replyOk(0, "late");
    m.drain();
    EXPECT_EQ(typeOf(p), "timeout");

    std::string logged = logCapture.added();
    EXPECT_NE(logged.find("request: timeout"), std::string::npos) << logged;
    EXPECT_NE(logged.find("sid=***"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("S1"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("S2"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("c=C"), std::string::npos) << logged;
}

TEST(Http, ReplyBeforeTheTimeOutStopsTheTimer) {
    ManualLoop m;
    ScriptedHttpSender http;
    Promise p = Http::request("GET", "http://game.test/", Value(nullptr), false, 3000);
    http.replyOk(0, "on time");
    // This runs the queued reply and also passes the 3000 limit, so a timer left armed would fire
    // here.
    m.advance(5000);
    ASSERT_TRUE(p.isFulfilled());
    EXPECT_EQ(p.result().str(), "on time");
    EXPECT_EQ(m.loop.pendingTimers(), 0u);
}

TEST(Http, RequestsThatCannotBeBuiltFailWithAnError) {
    ManualLoop m;
    struct Case {
        const char* name;
        std::string method;
        Value data;
        bool sender;
        int code;
    };
    // Each row spoils one thing only, so the code can be tied to its cause. The array fails
    // because it is neither null, a record nor text.
    const std::vector<Case> cases = {
        {"method", "PUT", Value(nullptr), true, Http::kBadMethod},
        {"data", "POST", Value(Json::array({1})), true, Http::kBadData},
        {"no transport", "POST", Value(nullptr), false, Http::kNoTransport},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sender lives for one pass of the loop, so the last row really runs with none in
        // place.
        std::optional<ScriptedHttpSender> http;
        if (c.sender) http.emplace();
        Promise p = Http::request(c.method, "http://game.test/", c.data);
        // Even these early failures arrive through the promise and are read after a drain, not
        // caught as exceptions.
        m.drain();
        ASSERT_TRUE(p.isRejected());
        EXPECT_EQ(typeOf(p), "error");
        EXPECT_EQ(p.result().json()["code"], c.code);
        EXPECT_FALSE(p.result().json()["message"].get<std::string>().empty());
        if (http) {
            EXPECT_TRUE(http->calls.empty());
        }
    }
}
