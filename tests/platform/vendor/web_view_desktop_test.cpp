/*
 * Tests title reading on raw HTML, then the view's signals through a fetch that the test answers
 * by hand. ScriptedFetch stores each request's callback, so an answer can come after the load,
 * after dispose or even after the view is destroyed. In the last two cases no signal may fire.
 */
#include "platform/vendor/web_view_desktop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::WebViewDesktop;

TEST(WebViewDesktop, ReadsThePageTitle) {
    struct Case {
        const char* name;
        const char* html;
        const char* title;
    };
    // A missing or unclosed title reads as empty text, the same as an empty one, so the result
    // alone does not tell them apart.
    const Case cases[] = {
        {"plain", "<html><head><title>organic</title></head></html>", "organic"},
        {"upper case and attributes", "<HTML><TITLE lang=\"en\">Ads Campaign</TITLE>", "Ads Campaign"},
        {"blanks folded", "<title>\n  store\t  page \n</title>", "store page"},
        {"entities", "<title>a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39;</title>", "a & b <c> \"d\" 'e'"},
        {"first of two", "<title>one</title><title>two</title>", "one"},
        {"none", "<html><body>no title</body></html>", ""},
        {"unclosed", "<title>never ends", ""},
        {"empty", "<title></title>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WebViewDesktop::readTitle(c.html), c.title);
    }
    std::string huge = "<title>" + std::string(5000, 'x') + "</title>";
    // Long titles are cut: 5000 characters come back as 1000.
    EXPECT_EQ(WebViewDesktop::readTitle(huge).size(), 1000u);
}

// A fetch whose answers the test gives when it likes.
struct ScriptedFetch {
    std::vector<std::string> urls;
    // Filled in step with urls, so pending[i] answers the load of urls[i].
    std::vector<WebViewDesktop::Done> pending;
    WebViewDesktop::FetchPage function() {
        // Captures this, so the ScriptedFetch must stay in place for as long as the view may load;
        // the tests declare it before the view.
        return [this](const std::string& url, WebViewDesktop::Done done) {
            urls.push_back(url);
            pending.push_back(std::move(done));
        };
    }
};

TEST(WebViewDesktop, LoadsOrFailsThroughTheFetch) {
    ScriptedFetch fetch;
    WebViewDesktop view(fetch.function());
    int completed = 0;
    std::vector<std::string> errors;
    view.signalComplete.add([&] { ++completed; });
    view.signalError.add([&](const std::string& e) { errors.push_back(e); });

    view.loadURL("http://example.test/en/mobile/tracked.php?app=a");
    ASSERT_EQ(fetch.urls, std::vector<std::string>{"http://example.test/en/mobile/tracked.php?app=a"});
    fetch.pending[0](true, "<title>campaign42</title>");
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(view.title(), "campaign42");

    view.loadURL("http://example.test/again");
    fetch.pending[1](false, "status 500");
    EXPECT_EQ(errors, std::vector<std::string>{"status 500"});
    // The failed load raised only signalError, so the count is still 1 from the first load.
    EXPECT_EQ(completed, 1);
}

TEST(WebViewDesktop, NoAnswerAfterDispose) {
    ScriptedFetch fetch;
    int signals = 0;
    {
        WebViewDesktop view(fetch.function());
        view.signalComplete.add([&] { ++signals; });
        view.signalError.add([&](const std::string&) { ++signals; });
        view.loadURL("http://example.test/");
        view.dispose();
        fetch.pending[0](true, "<title>late</title>");
        // A load after dispose still reaches the fetch and adds pending[1], which is answered
        // below once the view has been destroyed.
        view.loadURL("http://example.test/2");
    }
    fetch.pending[1](false, "late");  // the view is gone
    EXPECT_EQ(signals, 0);
}

}
