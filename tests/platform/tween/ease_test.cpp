/*
 * Checks applyEase in three ways: every curve's end points, chosen values inside the curves, and
 * progress outside 0 to 1. The end points matter because a tween must land exactly on its target
 * value.
 */
#include "platform/tween/ease.hpp"

#include <gtest/gtest.h>

using platform::applyEase;
using platform::Ease;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on ElasticInOut being the last enumerator and on values without gaps; a curve added
    // after it would not be tested.
    for (int e = 0; e <= static_cast<int>(Ease::ElasticInOut); ++e) {
        SCOPED_TRACE(e);
        EXPECT_DOUBLE_EQ(applyEase(static_cast<Ease>(e), 0), 0);
        EXPECT_DOUBLE_EQ(applyEase(static_cast<Ease>(e), 1), 1);
    }
}

TEST(Ease, KnownPoints) {
    struct Case {
        const char* name;
        Ease ease;
        double t;
        double expected;
    };
    // For example, quad out at 0.5 is 1 - 0.5 * 0.5 = 0.75, and cubic in-out at 0.25 is 4 * 0.25^3
    // = 0.0625.
    const Case cases[] = {
        {"linear", Ease::Linear, 0.25, 0.25},
        {"quad out", Ease::QuadOut, 0.5, 0.75},
        {"sine in-out middle", Ease::SineInOut, 0.5, 0.5},
        {"sine in-out quarter", Ease::SineInOut, 0.25, 0.1464466094},
        {"sine out", Ease::SineOut, 0.5, 0.7071067812},
        {"sine in", Ease::SineIn, 0.5, 0.2928932188},
        {"cubic in", Ease::CubicIn, 0.5, 0.125},
        {"cubic out", Ease::CubicOut, 0.5, 0.875},
        {"cubic in-out", Ease::CubicInOut, 0.25, 0.0625},
        {"back in dips below zero", Ease::BackIn, 0.5, -0.0876975},
        {"back out overshoots", Ease::BackOut, 0.5, 1.0876975},
        {"back in-out middle", Ease::BackInOut, 0.5, 0.5},
        {"elastic out", Ease::ElasticOut, 0.5, 1.015625},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-6);
    }
}

TEST(Ease, ProgressOutsideTheRangeIsClamped) {
    EXPECT_DOUBLE_EQ(applyEase(Ease::BackOut, -0.5), 0);
    EXPECT_DOUBLE_EQ(applyEase(Ease::ElasticOut, 1.5), 1);
}
