/*
 * Checks the helpers that fit a call to its function: optionally() drops arguments the function
 * does not declare, spread() takes them from a list, and nextTick() keeps them until the loop
 * runs.
 */
#include "lib/utils/functions.hpp"

#include <gtest/gtest.h>

#include <string>

#include "lib/utils/number_text.hpp"
#include "support/manual_loop.hpp"

namespace {

using lib::Value;
using lib::ValueList;

TEST(Functions, OptionallyPassesOnlyTheDeclaredArguments) {
    int calls = 0;
    auto none = [&] { return ++calls; };
    auto one = [](const Value& v) { return v.str(); };
    auto two = [](const Value& v, int index) { return v.str() + lib::numberToString(index); };
    // The same three arguments are offered each time; the function's own parameter list decides
    // how many arrive.
    EXPECT_EQ(lib::optionally(none, Value("a"), 1, ValueList{}), 1);
    EXPECT_EQ(lib::optionally(one, Value("a"), 1, ValueList{}), "a");
    EXPECT_EQ(lib::optionally(two, Value("a"), 1, ValueList{}), "a1");
    EXPECT_EQ(lib::optionally<1>(one, Value("b")), "b");
    EXPECT_EQ(calls, 1);
    // A function declaring more than is offered can use defaults for the rest.
    auto defaulted = [](const Value& v, int index = 7) { return v.str() + lib::numberToString(index); };
    EXPECT_EQ(lib::optionally(defaulted, Value("c")), "c7");
}

TEST(Functions, SpreadCallsWithTheListsEntries) {
    auto joined = lib::spread([](const Value& a, const Value& b) { return a.str() + "+" + b.str(); });
    EXPECT_EQ(joined(ValueList{"x", "y", "ignored"}), "x+y");
    // The str() of an absent value is empty, so nothing follows the plus.
    EXPECT_EQ(joined(ValueList{"x"}), "x+");  // a missing entry is absent

    struct Score {
        int total = 0;
        int add(const Value& a, const Value& b) { return total += a.json().get<int>() + b.json().get<int>(); }
    } score;
    // The call must reach this very object, not a copy, because total is read from it afterwards.
    auto add = lib::spread(&Score::add, &score);
    EXPECT_EQ(add(ValueList{2, 3}), 5);
    EXPECT_EQ(score.total, 5);
}

TEST(Functions, NextTickRunsOnTheNextZeroDelayTick) {
    testing_support::ManualLoop loop;
    std::string seen;
    // The lambda writes to seen by reference, so seen has to live until the loop is drained.
    lib::nextTick([&](const std::string& a, int b) { seen = a + lib::numberToString(b); }, std::string("tick"), 1);
    EXPECT_TRUE(seen.empty());
    loop.drain();
    EXPECT_EQ(seen, "tick1");
}

}
