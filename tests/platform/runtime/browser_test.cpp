#include "platform/runtime/browser.hpp"

#include <gtest/gtest.h>

namespace {

// Only web addresses leave the game for the desktop's opener, which would run anything else.
TEST(Browser, OnlyCleanHttpAndHttpsAddressesAreBrowsable) {
    const struct {
        std::string url;
        bool browsable;
    } cases[] = {
        {"https://support.zelmo.example/?c=abc", true},
        {"http://host:8080/page", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"HTTPS://upper.example/", false},
        {" https://lead.example/", false},
        {std::string("https://a.example/\n--flag"), false},
        {std::string("https://a.example/\x7f"), false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::isBrowsableUrl(c.url), c.browsable) << c.url;
}

}
