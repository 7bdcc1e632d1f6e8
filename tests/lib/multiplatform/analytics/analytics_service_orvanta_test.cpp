#include "lib/multiplatform/analytics/services/analytics_service_orvanta.hpp"

#include <gtest/gtest.h>

#include <string>

#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "support/scripted_http_sender.hpp"

namespace {

using lib::AnalyticsServiceOrvanta;
using lib::Promise;
using lib::Value;

class OrvantaTest : public testing_support::MultiplatformTest {
protected:
    std::unique_ptr<AnalyticsServiceOrvanta> tracker(const std::string& base = "https://web.example/",
                                                     std::optional<std::string> deviceId = "dev-1") {
        return std::make_unique<AnalyticsServiceOrvanta>(deviceId, "zlm.playstore", m_stage, base);
    }
    std::string storedSource() {
        lib::LocalData store("AnalyticsServiceOrvanta");
        return store.data.contains("source") ? store.data["source"].get<std::string>() : "<none>";
    }
    testing_support::ScriptedHttpSender m_http;
};

TEST_F(OrvantaTest, EveryValueOfTheAddressIsEncoded) {
    m_stage.osName = "Android 4.4 & more";
    EXPECT_EQ(tracker("https://web.example/", "a b&c=d?#")->trackingAddress(),
              "https://web.example/en/mobile/tracked.php?app=zlm.playstore&id=a%20b%26c%3Dd%3F%23"
              "&os=Android%204.4%20%26%20more");
    EXPECT_EQ(tracker("https://web.example", std::nullopt)->trackingAddress(),
              "https://web.example/en/mobile/tracked.php?app=zlm.playstore&id=&os=Android%204.4%20%26%20more");
}

TEST_F(OrvantaTest, OnlyHttpsOrThisMachineIsAsked) {
    struct Case {
        const char* base;
        bool allowed;
    };
    const Case cases[] = {
        {"https://web.example", true},
        {"http://localhost:8080", true},
        {"http://127.0.0.1", true},
        {"", false},
        {"http://web.example", false},
        {"https://", false},
        {"ftp://web.example", false},
        {"http://127.0.0.1.evil.example", false},
        {"http://localhost.evil.example", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(AnalyticsServiceOrvanta::isAllowedBase(c.base), c.allowed);
    }
    Promise p = tracker("http://web.example")->getOrvantaSource();
    m_loop.drain();
    EXPECT_TRUE(p.isRejected());
    EXPECT_EQ(p.result(), Value("failed"));
    EXPECT_TRUE(m_http.calls.empty());
}

TEST_F(OrvantaTest, TheTitleIsTheSourceAndIsKept) {
    auto t = tracker();
    t->trackInstall();
    Promise again = t->getOrvantaSource();  // while the page loads: the same fetch
    ASSERT_EQ(m_http.calls.size(), 1u);
    EXPECT_EQ(m_http.calls[0].request.method, platform::HttpMethod::Get);
    m_http.replyOk(0,
                   "<html><head><title> campaign&amp;42 </title>"
                   "<script>document.title='ran'</script></head></html>");
    m_loop.drain();
    EXPECT_EQ(again.result(), Value("campaign&42"));
    EXPECT_EQ(storedSource(), "campaign&42");
    EXPECT_TRUE(loggedHas("trackInstall: tracked campaign&42"));

    Promise stored = tracker()->getOrvantaSource();  // a later boot: no page at all
    m_loop.drain();
    EXPECT_EQ(stored.result(), Value("campaign&42"));
    EXPECT_EQ(m_http.calls.size(), 1u);
    EXPECT_TRUE(loggedHas("getOrvantaSource: already detected"));
}

TEST_F(OrvantaTest, AFailedPageLeavesNoSource) {
    struct Case {
        const char* name;
        long status;
        const char* body;
    };
    const Case cases[] = {
        {"server error", 500, "<title>Internal error</title>"},
        {"no title", 200, "<html><body>tracked</body></html>"},
        {"not html", 200, "\x01\x02garbage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_http.calls.clear();
        Promise p = tracker()->getOrvantaSource();
        platform::HttpReply reply;
        reply.status = c.status;
        reply.body = c.body;
        m_http.reply(0, reply);
        m_loop.drain();
        EXPECT_EQ(p.result(), Value("failed"));
        EXPECT_EQ(storedSource(), "<none>");
    }
}

TEST_F(OrvantaTest, ATrackerGoneBeforeTheAnswerStoresNothing) {
    Promise p = tracker()->getOrvantaSource();
    ASSERT_EQ(m_http.calls.size(), 1u);
    m_http.replyOk(0, "<title>late</title>");
    m_loop.drain();
    EXPECT_EQ(p.result(), Value("failed"));
    EXPECT_EQ(storedSource(), "<none>");
}

}  // namespace
