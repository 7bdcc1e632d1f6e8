// The REST client end to end: HttpServer -> Http -> the curl transport -> a loopback server
// that reads the form as the game's server would and answers in AMF3.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lib/communication/http.hpp"
#include "lib/communication/http_server.hpp"
#include "support/amf_body.hpp"
#include "support/http_test_transport.hpp"
#include "support/loopback_server.hpp"
#include "support/real_loop.hpp"

using lib::Json;
using testing_support::amf;
using testing_support::LoopbackServer;
using testing_support::RealLoop;

namespace {

// The save route echoes the fields as the server parsed them, so the test can compare what
// survived encoding. The time differs on each run, so only its presence is reported.
void restRoutes(LoopbackServer&, httplib::Server& s) {
    s.Post("/save", [](const httplib::Request& req, httplib::Response& res) {
        Json echo = {{"method", req.get_param_value("method")},
                     {"amf", req.get_param_value("amf")},
                     {"sid", req.get_param_value("sid")},
                     {"data", req.get_param_value("data")},
                     {"hasTime", !req.get_param_value("time").empty()}};
        res.set_content(amf({{"data", echo}}), "application/x-amf");
    });
    // This answers with a normal HTTP status and an error record, so the rejection has to come
    // from reading the envelope.
    s.Post("/log/error", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(amf({{"error", {{"message", "log.refused"}}}}), "application/x-amf");
    });
}

}

TEST(HttpServerLoopback, FormGoesOutAndTheEnvelopeComesBack) {
    LoopbackServer server(restRoutes);
    testing_support::HttpTestTransport transport;
    RealLoop& loop = transport.loop;

    lib::HttpServer rest(server.url(""), Json{{"amf", 1}});
    // The space in the value makes the check cover form encoding: "S 1" must come back unchanged.
    rest.defaultParams["sid"] = "S 1";
    Json params = {{"data", R"({"coins":5})"}, {"pushToken", nullptr}};
    auto saved = rest.request("post", "/save", &params, 5000);
    auto refused = rest.request("post", "/log/error");
    // Both results are dereferenced in the wait below, so an empty one has to stop the test here.
    ASSERT_TRUE(saved && refused);
    EXPECT_TRUE(loop.runUntil([&] { return !saved->isPending() && !refused->isPending(); }));

    ASSERT_TRUE(saved->isFulfilled()) << saved->result().json().dump();
    // Form values arrive as text, so the number 1 returns as "1", while the data string is sent as
    // it stands and gains no extra quotes.
    EXPECT_EQ(saved->result().json(),
              Json({{"method", "POST"}, {"amf", "1"}, {"sid", "S 1"}, {"data", R"({"coins":5})"}, {"hasTime", true}}));
    ASSERT_TRUE(refused->isRejected());
    EXPECT_EQ(refused->result().json(), Json({{"message", "log.refused"}}));
}
