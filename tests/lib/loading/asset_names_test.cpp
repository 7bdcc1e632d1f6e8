/*
 * Pins down the text rules that turn asset uris into versioned file names, local paths and version
 * keys. The functions are static and work on plain values, so the tests need no setup and no
 * order. Most run a table of inputs against expected results, with the input as the trace on
 * failure. Refusal is shown in the result itself, as false or 0, and not by an exception.
 */
#include "lib/loading/asset_names.hpp"

#include <gtest/gtest.h>

#include <string>

using lib::AssetNames;
using lib::Json;

TEST(AssetNames, VersionedNames) {
    // The number goes before the last dot, so "a.b.json" with 7 gives "a.b_7.json". A name without
    // a dot has no place for it and comes back unchanged, version or not.
    struct Case {
        const char* uri;
        std::uint32_t version;
        const char* expected;
    } cases[] = {
        {"config.json", 9486, "config_9486.json"},
        {"a.b.json", 7, "a.b_7.json"},
        {"file", 3, "file"},
        {"data/levels.json", 8144, "data/levels_8144.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(AssetNames::versioned(c.uri, c.version), c.expected);
    }
}

TEST(AssetNames, ExtensionIsAfterTheLastDotBeforeTheQuery) {
    EXPECT_EQ(AssetNames::extension("img/a.b.png?v=2"), "png");
    // Without a dot the whole name is returned, not an empty text. Letter case is kept as well, so
    // "PNG" and "png" are different extensions to a caller.
    EXPECT_EQ(AssetNames::extension("file"), "file");
    EXPECT_EQ(AssetNames::extension("A.PNG"), "PNG");
}

TEST(AssetNames, LocalFileNamesReplaceEachMarkOnce) {
    struct Case {
        const char* uri;
        const char* expected;
    } cases[] = {
        {"data/levels_8144.json", "data/levels_8144.json"},
        {"https://h/12/picture?width=50&height=50", "h/12/picture_width_50_height=50"},
        {"a%20b?x=1&y=2&z=3", "a20b_x_1_y=2&z=3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(AssetNames::localFileName(c.uri), c.expected);
    }
}

TEST(AssetNames, OnlyPlainSegmentsMakePaths) {
    // Every segment between slashes must be non-empty and free of spaces, backslashes and marks
    // such as "=". Two dots in a row are refused even inside a name, as in "a..b".
    struct Case {
        const char* path;
        bool safe;
    } cases[] = {
        {"data/levels_8144.json", true},
        {"config.json", true},
        {"../x", false},
        {"a/../b", false},
        {"/etc/passwd", false},
        {"a//b", false},
        {"a b", false},
        {"a\\b", false},
        {"x=1", false},
        {"", false},
        {"a..b", false},
        {"trailing/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(AssetNames::isSafePath(c.path), c.safe);
    }
}

TEST(AssetNames, HashedNamesAreStableAndKeepAShortExtension) {
    const std::string a = AssetNames::hashedName("https://h/12/picture.jpg?width=50");
    EXPECT_EQ(a, AssetNames::hashedName("https://h/12/picture.jpg?width=50"));
    EXPECT_NE(a, AssetNames::hashedName("https://h/12/picture.jpg?width=51"));
    EXPECT_TRUE(AssetNames::isSafeName(a));
    EXPECT_TRUE(a.ends_with(".jpg"));
    // With no extension in the last part, the name is the 32 characters of the hash alone; the dot
    // in the host is not mistaken for one.
    EXPECT_EQ(AssetNames::hashedName("https://h.example/12/picture").size(), 32u);
}

TEST(AssetNames, FlattenJoinsNestedKeys) {
    const Json versions = Json::parse(
        R"({"assets":{"data":{"generators.json":7536,"levels.json":8144}},"config":{"skins.json":7685,"l":[1]}})");
    // Only objects are walked into. The array under "l" is a value like any other and is kept
    // whole.
    const Json flat = AssetNames::flatten(versions);
    EXPECT_EQ(flat, Json::parse(R"({"assets/data/generators.json":7536,"assets/data/levels.json":8144,
                                    "config/skins.json":7685,"config/l":[1]})"));
}

TEST(AssetNames, VersionNumbers) {
    // Whatever cannot be a version gives 0, the same as having none. 4294967296 is one more than
    // 32 bits can hold, so it gives 0 instead of wrapping round.
    struct Case {
        Json value;
        std::uint32_t expected;
    } cases[] = {
        {8144, 8144}, {"8144", 8144}, {-1, 0}, {1.5, 0}, {4294967296.0, 0}, {nullptr, 0}, {false, 0}, {"x1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(AssetNames::versionOf(c.value), c.expected);
    }
}
