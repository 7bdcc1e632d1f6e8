/*
 * Checks that doubles are written with the digits JavaScript would use, including its switch to an
 * exponent for very large and very small values.
 */
#include "lib/utils/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(NumberText, WritesNumbersAsJavaScriptDoes) {
    // Minus zero loses its sign. 0.000001 is still written out while 1e-7 is not, and 1e21 is
    // where large values change over.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-1234.5, "-1234.5"},
        {1.1, "1.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100, "100"},
        {1e21, "1e+21"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e-7, "1e-7"},
        {0.000001, "0.000001"},
        {1.5e-10, "1.5e-10"},
        {2.5e25, "2.5e+25"},
        {4294967295.0, "4294967295"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lib::numberToString(c.value), c.text);
    }
}
