/*
 * Checks that Value follows JavaScript in what counts as false and in how values turn into text,
 * and that objects are held by shared pointer. Conversion to a list is covered for JSON arrays and
 * for a value that is no list.
 */
#include "lib/utils/value.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using lib::Json;
using lib::Value;

// A null alone reads "null", but inside a list it becomes empty text between the commas, as in
// "1,,x". Each row checks both answers, since 0 and NaN are false-like while still having text of
// their own.
TEST(Value, FalseLikeAndTextForms) {
    struct Case {
        const char* name;
        Value value;
        bool falseLike;
        const char* text;
    } cases[] = {
        {"absent", Value(), true, "undefined"},
        {"null", Value(nullptr), true, "null"},
        {"false", Value(false), true, "false"},
        {"zero", Value(0), true, "0"},
        {"nan", Value(std::numeric_limits<double>::quiet_NaN()), true, "NaN"},
        {"empty text", Value(""), true, ""},
        {"text", Value("goal"), false, "goal"},
        {"real", Value(2.5), false, "2.5"},
        {"list", Value(Json::array({1, nullptr, "x"})), false, "1,,x"},
        {"record", Value(Json{{"a", 1}}), false, "[object Object]"},
        {"error", Value(lib::Error{"offside"}), false, "Error: offside"},
        {"value list", Value::list({Value(1), Value("b")}), false, "1,b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.isFalseLike(), c.falseLike);
        EXPECT_EQ(c.value.toString(), c.text);
    }
}

TEST(Value, ObjectsAreSharedAndTypedAndListsConvert) {
    auto shared = std::make_shared<int>(7);
    Value v = Value::object(shared);
    EXPECT_TRUE(v.is<int>());
    EXPECT_FALSE(v.is<double>());
    EXPECT_EQ(v.as<int>().get(), shared.get());
    EXPECT_EQ(v, Value::object(shared));
    // Objects are equal by identity, so two separate ints that both hold 7 differ.
    EXPECT_FALSE(v == Value::object(std::make_shared<int>(7)));
    EXPECT_EQ(Value(Json::array({1, 2})).toList().size(), 2u);
    EXPECT_TRUE(Value(Json::array()).isList());
    // Text is not split or wrapped: a value that is no list converts to an empty one.
    EXPECT_TRUE(Value("x").toList().empty());
}
