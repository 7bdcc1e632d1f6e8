/*
 * Checks how default and per-call parameters become one form, and how a reply envelope becomes a
 * fulfilled or rejected promise, without a network. The server is not handed its sender: a
 * ScriptedHttpSender living in the test records each call, and the test answers it by index. A
 * reply takes effect once the ManualLoop is drained, and a time-out once its clock is advanced.
 * Failures of different origin end in a small set of message records, which the table of cases
 * pins down.
 */
#include "lib/communication/http_server.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/amf_body.hpp"
#include "support/manual_loop.hpp"
#include "support/scripted_http_sender.hpp"

using lib::HttpServer;
using lib::Json;
using lib::Promise;
using lib::Server;
using platform::HttpReply;
using testing_support::amf;
using testing_support::ManualLoop;
using testing_support::ScriptedHttpSender;

namespace {

// Turns the ordered fields into an object so that comparisons ignore order. A repeated name would
// keep just its last value.
Json fieldsOf(const platform::HttpRequest& request) {
    Json out = Json::object();
    for (const auto& [k, v] : request.fields) out[k] = v;
    return out;
}

}

TEST(Server, BaseKeepsItsParamsAndSendsNothing) {
    Server none;
    EXPECT_EQ(none.defaultParams, Json::object());
    Server some(Json{{"amf", 1}});
    EXPECT_EQ(some.defaultParams, Json({{"amf", 1}}));
    // The base class returns no promise at all, not a rejected one, so callers must test the
    // result before using it.
    EXPECT_FALSE(some.request("post", "/load").has_value());
}

TEST(HttpServer, PostsTheMergedFormAndDropsNullParams) {
    ManualLoop m;
    ScriptedHttpSender http;
    // The defaults overlap the call's parameters on purpose. For b the call's 2 replaces 1, while
    // nested is merged key by key into x and y.
    HttpServer server("http://rest.test", Json{{"amf", 1}, {"b", 1}, {"nested", {{"x", 1}}}});
    server.defaultParams["sid"] = "S";
    Json params = {{"a", nullptr}, {"b", 2}, {"nested", {{"y", 2}}}};
    (void)server.request("post", "/load", &params, 5000);

    // Apart from losing its null key, the caller's object is untouched: nested still holds y
    // alone, so the defaults were not merged into it.
    EXPECT_EQ(params, Json({{"b", 2}, {"nested", {{"y", 2}}}})) << "the null key is deleted from the caller's object";
    ASSERT_EQ(http.calls.size(), 1u);
    const auto& request = http.calls[0].request;
    EXPECT_EQ(request.method, platform::HttpMethod::Post);
    EXPECT_EQ(request.url, "http://rest.test/load");
    Json fields = fieldsOf(request);
    // The time depends on the clock, so it is taken out before the exact comparison and checked by
    // position afterwards.
    fields.erase("time");
    EXPECT_EQ(fields,
              Json({{"method", "POST"}, {"amf", "1"}, {"b", "2"}, {"nested", R"({"x":1,"y":2})"}, {"sid", "S"}}));
    EXPECT_EQ(request.fields.back().first, "time");
}

TEST(HttpServer, ReadsTheEnvelope) {
    ManualLoop m;
    ScriptedHttpSender http;
    HttpServer amfServer("http://rest.test", Json{{"amf", 1}});
    HttpServer textServer("http://rest.test");
    auto ok = [](std::string body) {
        HttpReply r;
        r.status = 200;
        r.body = std::move(body);
        return r;
    };
    HttpReply down;
    down.error = platform::HttpErrorKind::Transport;
    // The first record means no usable envelope was read; the second means one was read but held
    // neither data nor an error.
    const Json failed = {{"message", "request.failed"}};
    const Json noData = {{"message", "request.nodata.noerror"}};

    struct Case {
        const char* name;
        bool amf;
        bool root;
        HttpReply reply;
        bool fulfilled;
        Json expected;
    };
    // A data key holding null still counts as data and fulfils with null. With root set, success
    // passes on the whole envelope and failure is wrapped under "error".
    const std::vector<Case> cases = {
        {"data", true, false, ok(amf({{"data", {{"coins", 3}}}})), true, {{"coins", 3}}},
        {"data null", true, false, ok(amf({{"data", nullptr}})), true, nullptr},
        {"error record",
         true,
         false,
         ok(amf({{"error", {{"message", "member.unknown"}}}})),
         false,
         {{"message", "member.unknown"}}},
        {"neither", true, false, ok(amf(Json::object())), false, noData},
        {"root data", true, true, ok(amf({{"data", nullptr}, {"x", 1}})), true, {{"data", nullptr}, {"x", 1}}},
        {"root neither", true, true, ok(amf(Json::object())), false, {{"error", noData}}},
        {"AMF3 text holding JSON", true, false, ok(amf(R"({"data":7})")), true, 7},
        {"AMF3 value not a record", true, false, ok(amf(5)), false, failed},
        {"AMF3 null", true, false, ok(amf(nullptr)), false, failed},
        {"bad AMF3", true, false, ok("\x0A"), false, failed},
        {"transport failure", true, false, down, false, failed},
        {"root transport failure", true, true, down, false, {{"error", failed}}},
        {"JSON text", false, false, ok(R"({"data":[1,2]})"), true, {1, 2}},
        {"text that is not JSON", false, false, ok("<html>"), false, failed},
    };
    // The sender is shared by all rows, so row i is answered as call i. This holds as long as each
    // row sends exactly one request.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        HttpServer& server = c.amf ? amfServer : textServer;
        auto p = server.request("post", "/connect", nullptr, 0, c.root);
        ASSERT_TRUE(p.has_value());
        http.reply(i, c.reply);
        m.drain();
        ASSERT_EQ(p->isFulfilled(), c.fulfilled) << p->result().json().dump();
        EXPECT_EQ(p->result().json(), c.expected);
    }
}

TEST(HttpServer, TimeOutFailsAsRequestFailed) {
    ManualLoop m;
    ScriptedHttpSender http;
    HttpServer server("http://rest.test", Json{{"amf", 1}});
    auto p = server.request("post", "/connect", nullptr, 15000);
    // No reply is scripted, so reaching 15000 is what settles the promise, with the same record as
    // a transport failure.
    m.advance(15000);
    ASSERT_TRUE(p->isRejected());
    EXPECT_EQ(p->result().json(), Json({{"message", "request.failed"}}));
}
