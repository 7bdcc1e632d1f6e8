#include "platform/runtime/json_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using platform::Json;
using platform::JsonLimits;
using platform::JsonReader;
using platform::JsonWriter;

namespace {

Json nestedArrays(int depth) {
    Json v = Json::array();
    for (int i = 1; i < depth; ++i) v = Json::array({std::move(v)});
    return v;
}

}

// What is written reads back as the same tree, value kinds included (a whole real stays a
// real), and is the very text nlohmann's compact dump writes.
TEST(JsonWriter, WritesWhatReadsBackAsTheSameTree) {
    const Json tree = {
        {"b", 1},
        {"a",
         {-3, 0, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint64_t>::max(), 5.0, 0.1, -1e300,
          2.5e-320, true, false, nullptr}},
        {"texts", {"", "plain", "quote \" back \\ slash /", "\b\f\n\r\t\x01\x1f\x7f", "é€😀"}},
        {"empty", {{"o", Json::object()}, {"l", Json::array()}}},
        {"ké\n\"", {{"nested", {{"deep", {1, {2, {3}}}}}}}},
    };
    const platform::JsonWrite written = JsonWriter::write(tree, JsonLimits{});
    ASSERT_TRUE(written.ok()) << written.error;
    const platform::JsonRead read = JsonReader::read(written.text);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.value, tree);
    EXPECT_EQ(read.value, Json::parse(tree.dump()));
    EXPECT_TRUE(read.value["a"][4].is_number_float());
    EXPECT_EQ(written.text, tree.dump());
}

// Bad sequences become U+FFFD, exactly as nlohmann's replacing dump writes them;
// NaN and the infinities become null.
TEST(JsonWriter, ReplacesBadUtf8AndWritesNonFiniteRealsAsNull) {
    const char* texts[] = {"\xFF",         "a\xE2\x82",     "a\xE2\x82x",
                           "\xC0\xAF",     "\xED\xA0\x80x", "\xF4\x90\x80\x80",
                           "\xF0\x9F\x98", "\xE0\x80\x80",  "ok é\xFE€"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const Json value = {{t, t}};
        const platform::JsonWrite written = JsonWriter::write(value, JsonLimits{});
        ASSERT_TRUE(written.ok()) << written.error;
        EXPECT_TRUE(JsonReader::isUtf8(written.text));
        EXPECT_EQ(Json::parse(written.text), Json::parse(value.dump(-1, ' ', false, Json::error_handler_t::replace)));
    }
    const Json reals = {std::nan(""), HUGE_VAL, -HUGE_VAL};
    EXPECT_EQ(JsonWriter::write(reals, JsonLimits{}).text, "[null,null,null]");
}

// Texts that grow most when written (every byte an escape or a replacement) and a tree many
// times the first room the writer makes: the same text as nlohmann's replacing dump.
TEST(JsonWriter, LongEscapedTextsAndBigTreesAreWrittenWhole) {
    std::string controls, quotes, bad, mixed;
    for (int i = 0; i < 3000; ++i) {
        controls += static_cast<char>(i % 0x20);
        quotes += (i % 2) ? '"' : '\\';
        bad += '\xFF';
        mixed += (i % 3 == 0) ? "\xE2\x82" : (i % 3 == 1) ? "\x01" : "\xC3\xA9";
    }
    Json big = Json::object();
    for (int i = 0; i < 2000; ++i) big["level" + std::to_string(i)] = {{"stars", i % 3}, {"time", i * 0.5}};
    const Json values[] = {Json(controls), Json(quotes), Json(bad), Json(mixed), {{controls, bad}, {"big", big}}};
    for (const Json& value : values) {
        const platform::JsonWrite written = JsonWriter::write(value, JsonLimits{.maxBytes = 1u << 24});
        ASSERT_TRUE(written.ok()) << written.error;
        EXPECT_EQ(written.text, value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

// At each bound the text is written and the reader takes it under the same limits; one step
// past it the writer refuses, naming the bound as the reader does.
TEST(JsonWriter, HoldsTheTextToTheReadersLimits) {
    const JsonLimits limits{
        .maxBytes = 200, .maxDepth = 4, .maxObjectMembers = 3, .maxArrayItems = 5, .maxStringBytes = 6};
    struct Case {
        const char* name;
        Json atLimit;
        Json onePast;
        const char* why;
    } cases[] = {
        {"nesting", nestedArrays(4), nestedArrays(5), "nest deeper"},
        {"members", {{"a", 1}, {"b", 2}, {"c", 3}}, {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}, "more members"},
        {"items", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}, "more items"},
        {"text", {"\n\"€x"}, {"\n\"€xy"}, "text is longer"},
        {"bad bytes count as replaced", {"\xFF\xFF"}, {"\xFF\xFFx"}, "text is longer"},
        {"key", {{"abcdef", 1}}, {{"abcdefg", 1}}, "key is longer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::JsonWrite written = JsonWriter::write(c.atLimit, limits);
        ASSERT_TRUE(written.ok()) << written.error;
        EXPECT_TRUE(JsonReader::read(written.text, limits).ok());
        const platform::JsonWrite refused = JsonWriter::write(c.onePast, limits);
        EXPECT_FALSE(refused.ok());
        EXPECT_TRUE(refused.text.empty());
        EXPECT_NE(refused.error.find(c.why), std::string::npos) << refused.error;
        EXPECT_FALSE(JsonReader::read(c.onePast.dump(-1, ' ', false, Json::error_handler_t::replace), limits).ok());
    }
    const JsonLimits small{.maxBytes = 20};
    const Json exactly20 = Json::array({std::string(16, 'x')});  // ["xxxxxxxxxxxxxxxx"]
    ASSERT_EQ(JsonWriter::write(exactly20, small).text.size(), 20u);
    const platform::JsonWrite tooBig = JsonWriter::write(Json::array({std::string(17, 'x')}), small);
    EXPECT_NE(tooBig.error.find("larger than the limit"), std::string::npos) << tooBig.error;
}
