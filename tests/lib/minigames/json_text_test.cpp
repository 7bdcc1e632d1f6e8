/*
 * Two table-driven tests. One pins the text that jsonText gives for numbers and nested values; the
 * other shows that a delta from ObjectUtils::diff, applied by applyDataPatch to a copy of the old
 * data, rebuilds the new data. SCOPED_TRACE puts the row's name into a failure message.
 */
#include "lib/minigames/json_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lib/minigames/saved_data_patch.hpp"
#include "lib/utils/object_utils.hpp"

using lib::Json;

TEST(JsonText, NumbersAsJavaScriptWritesThem) {
    struct Case {
        const char* name;
        // The numeric rows hold doubles, so 2.0 must print as "2" without a trailing ".0". NaN and
        // infinity have no form in JSON and come out as null.
        Json value;
        const char* text;
    } cases[] = {
        {"whole double", 2.0, "2"},
        {"fraction", 0.25, "0.25"},
        {"large", 1.4e12, "1400000000000"},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), "null"},
        {"infinity", std::numeric_limits<double>::infinity(), "null"},
        {"nested", Json{{"a", Json::array({1.0, "x\"y", true, nullptr})}, {"b", Json::object()}},
         R"({"a":[1,"x\"y",true,null],"b":{}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lib::jsonText(c.value), c.text);
    }
}

TEST(SavedDataPatch, AppliesEveryDifferenceBackToTheNewData) {
    struct Case {
        const char* name;
        Json before;
        Json after;
    } cases[] = {
        {"key added and removed", {{"a", 1}, {"b", 2}}, {{"b", 2}, {"c", {{"d", 1}}}}},
        {"nested change", {{"p", {{"x", 1}, {"y", 2}}}}, {{"p", {{"x", 1}, {"y", 3}, {"z", 4}}}}},
        {"list shrinks and grows", {{"l", {1, 2, 3}}, {"m", {1}}}, {{"l", {1}}, {"m", {5, 6, 7}}}},
        {"record becomes a number", {{"r", {{"x", 1}}}}, {{"r", 3}}},
        {"number becomes a record", {{"r", 3}}, {{"r", {{"x", 1}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json patched = c.before;
        auto delta = lib::ObjectUtils::diff(c.before, c.after);
        // Before and after differ in each row, so a delta must exist; the assertion also guards
        // the dereference below.
        ASSERT_TRUE(delta);
        lib::applyDataPatch(patched, *delta);
        EXPECT_EQ(patched, c.after);
    }
}
