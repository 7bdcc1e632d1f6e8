/*
 * Runs WebViewDesktop over the real HTTP transport against a server in the same process. Each load
 * is answered through the event loop, so the test turns it until one of the view's signals has
 * filled outcome.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/http_transport.hpp"
#include "platform/vendor/web_view_desktop.hpp"
#include "support/loopback_server.hpp"
#include "support/real_loop.hpp"

namespace {

using platform::WebViewDesktop;

// The start-up's fetch: one plain GET over the curl transport, against a local server.
TEST(WebViewDesktopLoopback, ReadsTheTitleOfAServedPage) {
    testing_support::RealLoop real;
    testing_support::LoopbackServer server([](testing_support::LoopbackServer&, httplib::Server& s) {
        s.Get("/en/mobile/tracked.php", [](const httplib::Request& req, httplib::Response& res) {
            // The title is built from the query parameter, so a match also shows that the query
            // string reached the server.
            res.set_content("<html><head><title>source-" + req.get_param_value("app") + "</title></head></html>",
                            "text/html");
        });
    });
    platform::HttpTransport transport(real.loop);
    WebViewDesktop view(WebViewDesktop::fetchWith(transport));
    std::string outcome;
    view.signalComplete.add([&] { outcome = "title " + view.title(); });
    view.signalError.add([&](const std::string& e) { outcome = "error " + e; });

    view.loadURL(server.url("/en/mobile/tracked.php?app=zlm.desktop"));
    ASSERT_TRUE(real.runUntil([&] { return !outcome.empty(); }));
    EXPECT_EQ(outcome, "title source-zlm.desktop");

    // An empty outcome is what runUntil waits on; left filled, the second wait would end at once
    // with the old title.
    outcome.clear();
    view.loadURL(server.url("/missing"));
    ASSERT_TRUE(real.runUntil([&] { return !outcome.empty(); }));
    EXPECT_EQ(outcome, "error status 404");
}

}
