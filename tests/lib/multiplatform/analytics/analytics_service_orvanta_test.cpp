/*
 * Checks how the install tracker finds where an install came from: it builds an address from the
 * app, the device id and the OS name, loads that page and takes its title as the source. Scripted
 * HTTP calls are answered by index, and the loop is drained before a result is read. A source once
 * found is kept in the local store and answers later calls without loading the page. With a web
 * view factory the tracker loads the page in a view and leaves the HTTP client alone.
 */
#include "lib/multiplatform/analytics/services/analytics_service_orvanta.hpp"

#include <gtest/gtest.h>

#include <string>

#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "platform/vendor/web_view_fake.hpp"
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
    // Separators inside a value must not split the query: "a b&c=d?#" becomes a%20b%26c%3Dd%3F%23,
    // with the space as %20 and not as a plus sign.
    EXPECT_EQ(tracker("https://web.example/", "a b&c=d?#")->trackingAddress(),
              "https://web.example/en/mobile/tracked.php?app=zlm.playstore&id=a%20b%26c%3Dd%3F%23"
              "&os=Android%204.4%20%26%20more");
    // A base without its final slash gives the same path, and a missing device id leaves id= empty
    // instead of dropping the parameter.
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
    // The refusal comes through the promise like any other failure, and no request is made.
    Promise p = tracker("http://web.example")->getOrvantaSource();
    m_loop.drain();
    EXPECT_TRUE(p.isRejected());
    EXPECT_EQ(p.result(), Value("failed"));
    EXPECT_TRUE(m_http.calls.empty());
}

TEST_F(OrvantaTest, TheTitleIsTheSourceAndIsKept) {
    auto t = tracker();
    // Starts the fetch; the call on the next line joins it instead of sending a second request, so
    // one reply settles both.
    t->trackInstall();
    Promise again = t->getOrvantaSource();  // while the page loads: the same fetch
    ASSERT_EQ(m_http.calls.size(), 1u);
    EXPECT_EQ(m_http.calls[0].request.method, platform::HttpMethod::Get);
    // The title is trimmed and its entity decoded, so " campaign&amp;42 " gives "campaign&42". The
    // script is not run, or the title would have become "ran".
    m_http.replyOk(0,
                   "<html><head><title> campaign&amp;42 </title>"
                   "<script>document.title='ran'</script></head></html>");
    m_loop.drain();
    EXPECT_EQ(again.result(), Value("campaign&42"));
    EXPECT_EQ(storedSource(), "campaign&42");
    EXPECT_TRUE(loggedHas("trackInstall: tracked campaign&42"));

    // A new tracker shares nothing with the first but the store, so the answer must come from
    // there and the number of calls stays at 1.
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
        // Emptied for each case so that index 0 below is this round's request.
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
    // The temporary tracker is destroyed at the end of this statement while its request is still
    // open. The late title must not be stored, and the promise must still settle instead of
    // staying pending.
    Promise p = tracker()->getOrvantaSource();
    ASSERT_EQ(m_http.calls.size(), 1u);
    m_http.replyOk(0, "<title>late</title>");
    m_loop.drain();
    EXPECT_EQ(p.result(), Value("failed"));
    EXPECT_EQ(storedSource(), "<none>");
}

// What a phone's web view was asked, kept past the view's end (the tracker disposes it).
struct ViewRecord {
    int made = 0;
    std::vector<std::string> loaded;
    std::vector<std::vector<int>> viewports;
    int viewportsRemoved = 0;
    bool disposed = false;
    bool destroyed = false;
};

// The tracker owns the view and destroys it, so a test could not read the fake afterwards. The
// destructor copies its state into a record that the test shares.
class RecordedWebView : public platform::WebViewFake {
public:
    explicit RecordedWebView(std::shared_ptr<ViewRecord> record) : m_record(std::move(record)) {}
    // The base part is still intact while this body runs, so its fields can be copied here. Until
    // then the record keeps its defaults.
    ~RecordedWebView() override {
        m_record->loaded = loaded;
        m_record->viewports = viewports;
        m_record->viewportsRemoved = viewportsRemoved;
        m_record->disposed = disposed;
        m_record->destroyed = true;
    }

private:
    std::shared_ptr<ViewRecord> m_record;
};

TEST_F(OrvantaTest, APhoneWebViewLoadsThePageOutOfSightAndIsDisposed) {
    using Answer = platform::WebViewFake::Answer;
    struct Case {
        const char* name;
        Answer answer;
        Value result;
        const char* stored;
        int viewportsRemoved;
    };
    // The viewport is taken away once the page has loaded, even when it has no title, but not
    // after a failed load; hence 0 in the second row only.
    const Case cases[] = {
        {"loaded", Answer{true, "campaign-7"}, Value("campaign-7"), "campaign-7", 1},
        {"failed", Answer{false, "dns"}, Value("failed"), "<none>", 0},
        {"no title", Answer{true, ""}, Value("failed"), "<none>", 1},
    };
    // Each round starts from an empty store, because the source kept by the "loaded" case would
    // answer the next call without making a view.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)lib::LocalData("AnalyticsServiceOrvanta").clear();
        auto record = std::make_shared<ViewRecord>();
        // Captures by reference, so the record and the case have to outlive the tracker; both are
        // declared before it.
        AnalyticsServiceOrvanta tracker("dev-1", "zlm.playstore", m_stage, "https://web.example", [&] {
            ++record->made;
            auto view = std::make_unique<RecordedWebView>(record);
            view->script.push_back(c.answer);
            return view;
        });
        Promise p = tracker.getOrvantaSource();
        m_loop.drain();
        EXPECT_EQ(p.result(), c.result);
        EXPECT_EQ(storedSource(), c.stored);
        EXPECT_EQ(record->made, 1);
        EXPECT_EQ(record->loaded, std::vector<std::string>{tracker.trackingAddress()});
        EXPECT_EQ(record->viewports, (std::vector<std::vector<int>>{{0, 0, 1, 1}}));
        EXPECT_EQ(record->viewportsRemoved, c.viewportsRemoved);
        // The tracker is still in scope here, so the view went when its load ended and not
        // together with the tracker.
        EXPECT_TRUE(record->disposed && record->destroyed);
        EXPECT_TRUE(m_http.calls.empty());  // the phone's view, not the HTTP client
    }
}

}
