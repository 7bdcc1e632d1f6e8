/*
 * Feeds launch arguments to Deeplinking::read and checks the scheme, path and decoded query it
 * writes into a record, its answer whether it replaced that record, and the empty state a new
 * record starts with.
 */
#include "lib/multiplatform/device/deeplinking.hpp"

#include <gtest/gtest.h>

namespace {

using lib::Deeplinking;
using lib::Json;

TEST(Deeplinking, LaunchArgumentsTable) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool replaced;
        std::string scheme, path;
        Json params;
    };
    const Case cases[] = {
        {"link with a query",
         {"game://level/start?x=1&y=a%20b"},
         true,
         "game",
         "level/start",
         Json{{"x", "1"}, {"y", "a b"}}},
        {"link without a query", {"game://shop"}, true, "game", "shop", Json::object()},
        {"query without values", {"game://level?open"}, true, "game", "level", Json::object()},
        {"only the first argument counts", {"game://a?k=v", "other://b"}, true, "game", "a", Json{{"k", "v"}}},
        {"scheme before the first separator", {"fb://x://y"}, true, "fb", "x://y", Json::object()},
        {"no arguments", {}, false, "old", "kept", Json{{"o", "1"}}},
        {"empty first argument", {"", "game://x"}, false, "old", "kept", Json{{"o", "1"}}},
        {"not a link", {"--fullscreen"}, false, "old", "kept", Json{{"o", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deeplinking link{"old", "kept", Json{{"o", "1"}}};
        EXPECT_EQ(Deeplinking::read(c.args, link), c.replaced);
        EXPECT_EQ(link.scheme, c.scheme);
        EXPECT_EQ(link.path, c.path);
        EXPECT_EQ(link.params, c.params);
    }
}

TEST(Deeplinking, StartsEmpty) {
    Deeplinking link;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(link.toJson(), (Json{{"scheme", ""}, {"path", ""}, {"params", Json::object()}}));
}

}
