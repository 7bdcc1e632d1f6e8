/*
 * Checks the tweet address built from given values and constructor defaults, one table row at a
 * time. The opener is replaced by a lambda that keeps the address, so no browser is involved.
 * Parameters come in the order text, url, via, hashtags.
 */
#include "lib/multiplatform/twitter/twitter_api.hpp"

#include <gtest/gtest.h>

#include <string>

#include "lib/multiplatform/multiplatform_fixture.hpp"

namespace {

using lib::TwitterAPI;

class TwitterAPITest : public testing_support::MultiplatformTest {};

TEST_F(TwitterAPITest, IntentAddressTable) {
    struct Case {
        const char* name;
        // An unset default differs from a given one: when the passed value is empty too, an unset
        // default leaves the whole parameter out of the address.
        std::optional<std::string> viaDefault, hashtagsDefault;
        std::string text, url, via, hashtags;
        std::string address;
    };
    const std::string base = "https://twitter.com/intent/tweet?";
    const Case cases[] = {
        {"no defaults", {}, {}, "hi", "http://x.test", "", "", base + "text=hi&url=http%3A%2F%2Fx.test"},
        {"default via", "zelmo", {}, "hi", "u", "", "", base + "text=hi&url=u&via=zelmo"},
        {"empty hashtags fall back", {}, "run", "hi", "u", "", "", base + "text=hi&url=u&hashtags=run"},
        {"given values win", "zelmo", "run", "hi", "u", "me", "goal", base + "text=hi&url=u&via=me&hashtags=goal"},
        {"encoded values", {}, {}, "a b&c #1", "u", "", "", base + "text=a%20b%26c%20%231&url=u"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwitterAPI twitter(c.viaDefault, c.hashtagsDefault);
        std::string opened;
        // Must be set before tweet is called. If tweet opened nothing, the captured text would
        // stay empty and the comparison would fail.
        twitter.urlOpener = [&](const std::string& url) { opened = url; };
        twitter.tweet(c.text, c.url, c.via, c.hashtags);
        EXPECT_EQ(opened, c.address);
    }
}

}
