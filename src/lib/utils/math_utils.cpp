/*
 * Gives number and plane geometry helpers that keep no state, plus random draws whose state
 * belongs to the current event loop. Both randomNumber and randomInt scale one draw of random(),
 * which asks the swapped function first and the loop's engine otherwise. Distance to a segment is
 * the distance to its nearest point.
 */
#include "lib/utils/math_utils.hpp"

#include <cmath>
#include <limits>
#include <random>

#include "platform/runtime/event_loop.hpp"

namespace lib {

namespace {

// The runtime's random source, kept by the current loop: a test's swap ends with its loop.
struct RandomSource {
    // Empty while the engine below serves the draws.
    std::function<double()> swapped;
    std::mt19937_64 engine{std::random_device{}()};
};

RandomSource& randomSource() { return platform::EventLoop::current().attachments().get<RandomSource>(); }

std::function<double()>& source() { return randomSource().swapped; }

double defaultRandom() { return std::uniform_real_distribution<double>(0.0, 1.0)(randomSource().engine); }

// Square and multiply on a non-negative exponent.
double powUnsigned(double base, std::int64_t exp) {
    if (exp == 0) return 1;
    if (exp == 1) return base;
    if (exp == 2) return base * base;
    // An odd exponent takes one factor out first: base^5 is base * (base^2)^2.
    if (exp % 2 == 1) return base * powUnsigned(base * base, exp / 2);
    return powUnsigned(base * base, exp / 2);
}

}

double MathUtils::random() {
    if (auto& s = source()) return s();
    return defaultRandom();
}

void MathUtils::setRandomSource(std::function<double()> s) { source() = std::move(s); }

double MathUtils::randomNumber(double low, double high) { return random() * (high - low) + low; }

std::int32_t MathUtils::randomInt(std::int32_t low, std::int32_t high) {
    // Doubles keep a span over the whole 32-bit range from overflowing. With 1 to 6 the span is 6,
    // so a draw of 0.5 gives floor(3.0) + 1 = 4.
    double span = 1.0 + static_cast<double>(high) - static_cast<double>(low);
    return static_cast<std::int32_t>(std::floor(random() * span) + static_cast<double>(low));
}

double MathUtils::distance(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double MathUtils::distanceToLine(double x, double y, double x1, double y1, double x2, double y2) {
    double a = y2 - y1;
    double b = x1 - x2;
    // Chosen so that a * x + b * y + c is zero at both points. They must differ: equal points make
    // the division below 0 / 0.
    double c = x1 * (y1 - y2) + y1 * (x2 - x1);
    return std::fabs(a * x + b * y + c) / std::sqrt(a * a + b * b);
}

double MathUtils::distanceToSegment(double x, double y, double x1, double y1, double x2, double y2) {
    Point p = nearestPointOnSegment(x, y, x1, y1, x2, y2);
    return distance(x, y, p.x, p.y);
}

MathUtils::Point MathUtils::nearestPointOnSegment(double x, double y, double x1, double y1, double x2, double y2,
                                                  Point* point) {
    double dx = x2 - x1, dy = y2 - y1;
    double lengthSquared = dx * dx + dy * dy;
    Point p{x1, y1};
    // A segment of no length skips the division and keeps its first end.
    if (lengthSquared != 0) {
        // The projection's place along the segment, 0 at the first end and 1 at the second. For
        // (4, 3) against (0, 0)-(10, 0) it is 40 / 100 = 0.4, which gives (4, 0).
        double t = ((x - x1) * dx + (y - y1) * dy) / lengthSquared;
        if (t >= 1) p = {x2, y2};
        else if (t > 0) p = {x1 + t * dx, y1 + t * dy};
    }
    if (point) *point = p;
    return p;
}

double MathUtils::angle(double x1, double y1, double x2, double y2) { return std::atan2(y2 - y1, x2 - x1); }

double MathUtils::clamp(double value, double min, double max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

double MathUtils::clampAngle(double angle) {
    // fmod keeps the sign and leaves less than one full turn, so a single correction is enough: 3
    // * PI / 2 becomes -PI / 2.
    angle = std::fmod(angle, 2 * PI);
    if (angle > PI) angle -= 2 * PI;
    else if (angle < -PI) angle += 2 * PI;
    return angle;
}

double MathUtils::pow(double base, std::int32_t exp) {
    // Widened before the negation, because the most negative 32-bit exponent has no positive
    // counterpart in 32 bits.
    if (exp < 0) return 1 / powUnsigned(base, -static_cast<std::int64_t>(exp));
    return powUnsigned(base, exp);
}

double MathUtils::log10(double value) { return std::log(value) * 0.4342944819032518; }

std::uint32_t MathUtils::toUInt32(double value) {
    constexpr double kMax = std::numeric_limits<std::uint32_t>::max();
    // Phrased as a negation so that NaN, which fails every comparison, lands here too.
    if (!(value > 0)) return 0;
    // The bound is tested before the cast, since converting a double outside the target's range is
    // undefined.
    return value >= kMax ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(value);
}

}
