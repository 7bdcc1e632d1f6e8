/*
 * Holds JsonReader to two measures. Accepted texts must give the tree that nlohmann's own parse
 * gives, compared through dump() so that the order of keys counts too; refused texts must give an
 * error that names the broken bound. check() runs beside read() on most of the same texts and has
 * to agree, with no message on success and the same message on failure.
 */
#include "platform/runtime/json_reader.hpp"

#include <gtest/gtest.h>

#include <string>

using platform::Json;
using platform::JsonLimits;
using platform::JsonReader;

namespace {

// wideObject(2) gives {"k0":0,"k1":1}. The keys are distinct and in rising order, which lets a
// test look up the last one by name and expect k0 first.
std::string wideObject(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) {
        if (i) text += ',';
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

// nested(3) gives [[[]]], so the depth is exactly the number asked for. It must not be negative,
// as the cast would turn that into a huge length.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

}

TEST(JsonReader, GivesTheTreeJsonParseGives) {
    const char* texts[] = {
        R"({"b":1,"a":[1,2.5,-3,18446744073709551615,true,false,null],"c":{"d":"é\u00e9\ud83d\ude00"}})",
        R"({"x":1,"y":2,"x":3})",  // a repeated key keeps its first place and its last value
        "\xEF\xBB\xBF[1]",
        R"("just a text")",
        "  42  ",
        R"([[],{},[{}],""])",
        R"({"a":{"b":{"c":[1,{"d":null}]}},"e":[]})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        platform::JsonRead read = JsonReader::read(text);
        ASSERT_TRUE(read.ok()) << read.error;
        const Json expected = Json::parse(text);
        EXPECT_EQ(read.value.dump(), expected.dump());
        EXPECT_EQ(JsonReader::check(text), "");
    }
    // Wide objects go through the hash index; repeated keys there too.
    std::string wide = wideObject(300);
    // The last character is the closing brace, so inserting before it adds the two repeated keys
    // as members of the same object.
    wide.insert(wide.size() - 1, R"(,"k7":"again","k299":[1])");
    platform::JsonRead read = JsonReader::read(wide);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.value.dump(), Json::parse(wide).dump());
}

TEST(JsonReader, RefusesWhatItCannotBound) {
    // The bounds are small enough for a short text to break one of them, and 200 bytes leaves the
    // other cases room to fail for their own reason.
    JsonLimits small;
    small.maxBytes = 200;
    small.maxDepth = 4;
    small.maxObjectMembers = 3;
    small.maxArrayItems = 3;
    small.maxStringBytes = 5;
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"too large", "[" + std::string(250, ' ') + "]", "over the limit"},
        {"too deep", nested(5), "deeper than the limit"},
        {"too deep inside an object", R"({"a":{"b":{"c":{"d":{}}}}})", "deeper than the limit"},
        {"too wide", R"({"a":1,"b":2,"c":3,"d":4})", "more members"},
        {"repeated keys count too", R"({"a":1,"a":2,"a":3,"a":4})", "more members"},
        {"too long", "[1,2,3,4]", "more items"},
        {"text too long", R"(["abcdef"])", "text is longer"},
        {"key too long", R"({"abcdef":1})", "key is longer"},
        {"not UTF-8", "[\"\xC3\x28\"]", "not UTF-8"},
        {"overlong UTF-8", "[\"\xC0\x80\"]", "not UTF-8"},
        {"lone surrogate escape", R"(["\ud800"])", "not valid JSON"},
        {"garbage", "<html>", "not valid JSON at byte 1"},
        {"empty", "", "not valid JSON"},
        {"trailing text", "[1] 2", "not valid JSON"},
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF[1]", "not valid JSON"},
        {"number too large", "[1e999]", "not valid JSON"},
        {"cut short", R"({"a":[1,)", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::JsonRead read = JsonReader::read(c.text, small);
        EXPECT_FALSE(read.ok());
        // A failed read hands over null and never a partial tree, even when the text breaks off
        // inside an object already begun.
        EXPECT_TRUE(read.value.is_null());
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
        EXPECT_EQ(JsonReader::check(c.text, small), read.error);
    }
    // At the limits exactly, everything is read.
    EXPECT_TRUE(JsonReader::read(nested(4), small).ok());
    // Three members, three items and a text of five bytes each sit exactly on their bound.
    EXPECT_TRUE(JsonReader::read(R"({"a":[1,2,"abcde"],"b":2,"c":3})", small).ok());
}

// 100k keys fit in 1.5 MB: refused by width at once rather than parsed; with the width raised
// they are read whole (the bench shows that this stays linear).
TEST(JsonReader, HundredThousandKeysAreRefusedByWidthOrReadWhole) {
    const std::string text = wideObject(100000);
    platform::JsonRead refused = JsonReader::read(text);
    EXPECT_NE(refused.error.find("more members"), std::string::npos) << refused.error;

    JsonLimits wide;
    // Equal to the number of keys, so the bound is inclusive. Raising it alone is enough, since
    // the default byte limit already lets this text through.
    wide.maxObjectMembers = 100000;
    platform::JsonRead read = JsonReader::read(text, wide);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.value.size(), 100000u);
    EXPECT_EQ(read.value["k99999"], 99999);
    EXPECT_EQ(read.value.begin().key(), "k0");
}

TEST(JsonReader, DepthOfCountsNestingWithoutRecursing) {
    EXPECT_EQ(JsonReader::depthOf(Json(5), 10), 0);
    // The outer object is level 1, the array under a is 2, the object in it 3 and the empty array
    // under b 4; the branch under c reaches only 2.
    EXPECT_EQ(JsonReader::depthOf(Json::parse(R"({"a":[1,{"b":[]}],"c":{}})"), 10), 4);
    // Built by hand far past what any reader accepts: counted up to the stop, no deeper.
    Json deep = Json::array();
    Json* at = &deep;
    // Each turn puts an array holding an empty array in place of the innermost one and steps into
    // it, so 20000 turns leave 20001 levels.
    for (int i = 0; i < 20000; ++i) {
        *at = Json::array({Json::array()});
        at = &(*at)[0];
    }
    // One more than the stop, which tells a tree that is too deep from one of exactly 64 levels.
    EXPECT_EQ(JsonReader::depthOf(deep, 64), 65);
}
