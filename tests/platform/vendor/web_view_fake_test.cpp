/*
 * Scripts the fake view's answers and checks that they arrive through signals only when the loop
 * is drained, one script entry per load.
 */
#include "platform/vendor/web_view_fake.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/manual_loop.hpp"

namespace {

using platform::WebViewFake;

TEST(WebViewFake, ReplaysItsScriptInOrderOnTheNextTick) {
    testing_support::ManualLoop loop;
    WebViewFake view;
    // Each entry is a success flag with the title or, on failure, the error text. There are two
    // for three loads.
    view.script = {{true, "organic"}, {false, "offline"}};
    std::string seen;
    view.signalComplete.add([&] { seen += "title:" + view.title() + ";"; });
    view.signalError.add([&](const std::string& e) { seen += "error:" + e + ";"; });

    view.loadURL("http://a");
    EXPECT_EQ(seen, "");  // never inside loadURL
    loop.drain();
    view.loadURL("http://b");
    view.loadURL("http://c");  // nothing scripted: stays pending
    loop.drain();
    EXPECT_EQ(seen, "title:organic;error:offline;");
    EXPECT_EQ(view.loaded, (std::vector<std::string>{"http://a", "http://b", "http://c"}));
}

}
