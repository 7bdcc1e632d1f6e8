// The install tracker over real HTTP, against a loopback web service.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "lib/multiplatform/analytics/services/analytics_service_orvanta.hpp"
#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "support/http_test_transport.hpp"
#include "support/loopback_server.hpp"

namespace {

using lib::Promise;
using lib::Value;
using testing_support::LoopbackServer;

class OrvantaLoopbackTest : public testing_support::MultiplatformTest {
protected:
    // Returns the promise already settled. The tracker is local and has to stay alive until then,
    // because a tracker destroyed before the answer arrives gives "failed".
    Promise source() {
        m_stage.osName = "Android 4.4";
        lib::AnalyticsServiceOrvanta tracker("id 1&2", "zlm.playstore", m_stage, m_server.url(""));
        Promise p = tracker.getOrvantaSource();
        // The reply is delivered on the transport's own loop, so that loop has to run until the
        // promise settles; the fixture's manual loop would not move it.
        EXPECT_TRUE(m_http.loop.runUntil([&] { return !p.isPending(); }));
        return p;
    }

    // The mutex and the two fields below are declared before the server whose handler uses them,
    // so they are destroyed after it.
    std::mutex m_mutex;
    std::string m_query;  // app|id|os as the server read them
    bool m_fail = false;
    LoopbackServer m_server{[this](LoopbackServer&, httplib::Server& s) {
        s.Get("/en/mobile/tracked.php", [this](const httplib::Request& req, httplib::Response& res) {
            // httplib runs handlers on its own threads, not on the one running the test, so the
            // fields shared with the test are used under the lock.
            std::lock_guard lock(m_mutex);
            m_query = req.get_param_value("app") + "|" + req.get_param_value("id") + "|" + req.get_param_value("os");
            if (m_fail) {
                res.status = 404;
                return;
            }
            res.set_content("<html><head><title>adwords-7</title><script>window.location='x'</script></head></html>",
                            "text/html");
        });
    }};
    testing_support::HttpTestTransport m_http;
};

TEST_F(OrvantaLoopbackTest, ReadsTheTitleOfTheServedPage) {
    // The manual loop of the fixture is replaced by the real one while HTTP runs.
    Promise p = source();
    ASSERT_TRUE(p.isFulfilled()) << p.result().toString();
    EXPECT_EQ(p.result(), Value("adwords-7"));
    // The id holds a space and an ampersand. Unencoded, the server would have ended the value at
    // the ampersand and read only "id 1".
    EXPECT_EQ(m_query, "zlm.playstore|id 1&2|Android 4.4");  // each value arrived whole
    EXPECT_EQ(lib::LocalData("AnalyticsServiceOrvanta").data["source"], "adwords-7");
}

TEST_F(OrvantaLoopbackTest, AMissingPageLeavesNoSource) {
    m_fail = true;
    Promise p = source();
    ASSERT_TRUE(p.isRejected());
    EXPECT_EQ(p.result(), Value("failed"));
    // The key is absent, not empty, so a failed attempt cannot be mistaken for a detected source
    // on a later boot.
    EXPECT_FALSE(lib::LocalData("AnalyticsServiceOrvanta").data.contains("source"));
}

}
