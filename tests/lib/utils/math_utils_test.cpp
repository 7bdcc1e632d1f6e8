/*
 * Checks the angle, power, geometry, clamping, conversion and random helpers, mostly through
 * tables of inputs and expected results. Exact comparison is used where the result has no
 * rounding, and a tolerance where multiples of pi or logarithms bring some in. The random test is
 * the one that changes shared state: it swaps the random source, and passes an empty one before it
 * looks at ordinary draws.
 */
#include "lib/utils/math_utils.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/manual_loop.hpp"

namespace {

using lib::MathUtils;

TEST(MathUtils, ClampAngle) {
    const double pi = MathUtils::PI;
    // Whole turns are added or removed until the angle lies within -pi and pi, with both ends left
    // as they are. An angle of 4 becomes about -2.28, and three turns plus 1 comes back as 1, so
    // taking off a single turn is not enough.
    struct Case {
        const char* name;
        double angle;
        double expected;
    } cases[] = {
        {"above pi", 4, 4 - 2 * pi}, {"below -pi", -7, -7 + 2 * pi},       {"pi stays", pi, pi},
        {"-pi stays", -pi, -pi},     {"several turns", 3 * 2 * pi + 1, 1}, {"zero", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(MathUtils::clampAngle(c.angle), c.expected, 1e-12);
    }
}

TEST(MathUtils, PowBySquaring) {
    EXPECT_EQ(MathUtils::pow(2, 10), 1024);
    EXPECT_EQ(MathUtils::pow(3, 0), 1);
    EXPECT_EQ(MathUtils::pow(7, 1), 7);
    EXPECT_EQ(MathUtils::pow(-3, 3), -27);
    EXPECT_EQ(MathUtils::pow(10, 9), 1e9);
    EXPECT_DOUBLE_EQ(MathUtils::pow(1.5, 7), std::pow(1.5, 7));
    // A negative exponent gives the reciprocal, here 1 / 4. INT32_MIN below is the edge case,
    // since its absolute value does not fit in 32 bits.
    EXPECT_EQ(MathUtils::pow(2, -2), 0.25);
    EXPECT_EQ(MathUtils::pow(1, INT32_MIN), 1);
}

TEST(MathUtils, Geometry) {
    EXPECT_DOUBLE_EQ(MathUtils::distance(0, 0, 3, 4), 5);
    // The line runs on without end through the two points given last; (3, 3) lies on it beyond (1,
    // 1) and still has distance 0.
    EXPECT_DOUBLE_EQ(MathUtils::distanceToLine(0, 5, -1, 0, 1, 0), 5);
    EXPECT_DOUBLE_EQ(MathUtils::distanceToLine(3, 3, 0, 0, 1, 1), 0);

    struct Case {
        const char* name;
        double x, y;
        double px, py;
    } cases[] = {
        {"before the start", -5, 1, 0, 0},
        {"past the end", 15, -1, 10, 0},
        {"inside", 4, 3, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value no case expects, so an output that was never written fails the check.
        MathUtils::Point written{99, 99};
        MathUtils::Point p = MathUtils::nearestPointOnSegment(c.x, c.y, 0, 0, 10, 0, &written);
        EXPECT_DOUBLE_EQ(p.x, c.px);
        EXPECT_DOUBLE_EQ(p.y, c.py);
        EXPECT_DOUBLE_EQ(written.x, c.px);
        EXPECT_DOUBLE_EQ(MathUtils::distanceToSegment(c.x, c.y, 0, 0, 10, 0),
                         MathUtils::distance(c.x, c.y, c.px, c.py));
    }
    // A segment of length 0 gives its end.
    MathUtils::Point p = MathUtils::nearestPointOnSegment(5, 5, 2, 3, 2, 3);
    EXPECT_DOUBLE_EQ(p.x, 2);
    EXPECT_DOUBLE_EQ(p.y, 3);

    EXPECT_DOUBLE_EQ(MathUtils::angle(0, 0, 0, 1), MathUtils::PI / 2);
    EXPECT_DOUBLE_EQ(MathUtils::toDegrees(MathUtils::PI), 180);
    EXPECT_DOUBLE_EQ(MathUtils::toRadians(90), MathUtils::PI / 2);
    EXPECT_NEAR(MathUtils::log10(1000), 3, 1e-12);
}

TEST(MathUtils, ClampLetsNaNThrough) {
    EXPECT_EQ(MathUtils::clamp(-1, 0, 10), 0);
    EXPECT_EQ(MathUtils::clamp(11, 0, 10), 10);
    EXPECT_EQ(MathUtils::clamp(5, 0, 10), 5);
    // NaN is not pulled to either bound, so a caller that needs a real number has to test for it.
    EXPECT_TRUE(MathUtils::isNaN(MathUtils::clamp(std::nan(""), 0, 10)));
    EXPECT_FALSE(MathUtils::isNaN(0));
}

TEST(MathUtils, ToUInt32ClampsAndDropsTheFraction) {
    // Converting a double outside the target's range is undefined in C++, so such values have to
    // be caught before the cast. The limit is 2^32 - 1.
    struct Case {
        const char* name;
        double value;
        std::uint32_t expected;
    } cases[] = {
        {"NaN", std::nan(""), 0u},
        {"negative", -3.5, 0u},
        {"minus infinity", -INFINITY, 0u},
        {"fraction", 12.9, 12u},
        {"below one", 0.99, 0u},
        {"largest", 4294967295.0, 4294967295u},
        {"just below largest", 4294967294.5, 4294967294u},
        {"huge", 1e20, 4294967295u},
        {"infinity", INFINITY, 4294967295u},
    };
    for (const auto& c : cases) EXPECT_EQ(MathUtils::toUInt32(c.value), c.expected) << c.name;
}

TEST(MathUtils, RandomIntCoversTheRangeInclusively) {
    testing_support::ManualLoop loop;  // the source is the loop's: the swap ends with it
    MathUtils::setRandomSource([] { return 0.0; });
    EXPECT_EQ(MathUtils::randomInt(3, 5), 3);
    EXPECT_DOUBLE_EQ(MathUtils::randomNumber(2, 4), 2);
    // Three values are possible, so 0.9999999 * 3 has the whole part 2 and gives 5, the upper end.
    MathUtils::setRandomSource([] { return 0.9999999; });
    EXPECT_EQ(MathUtils::randomInt(3, 5), 5);
    // With an empty source random() still draws, from 0 up to but not including 1.
    MathUtils::setRandomSource({});
    for (int i = 0; i < 100; ++i) {
        double r = MathUtils::random();
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
}

}
