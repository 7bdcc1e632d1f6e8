/*
 * Checks that jsonText writes numbers as JSON.stringify does: a whole double without ".0", 1.4e12
 * without an exponent, NaN and infinity as null. The nested case shows that the same holds inside
 * lists and objects, with quotes escaped.
 */
#include "lib/utils/json_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using lib::Json;

TEST(JsonText, NumbersAsJavaScriptWritesThem) {
    struct Case {
        const char* name;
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
