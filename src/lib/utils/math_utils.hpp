#pragma once
#include <cstdint>
#include <functional>

namespace lib {

// Number helpers shared by the run, the camera and the views (64-bit reals unless said).
// random() is the runtime's uniform source in [0, 1): cosmetic and behavioural picks (jump
// animations, sounds, sides) use it, never the seeded level sequence.
class MathUtils {
public:
    static constexpr double PI = 3.141592653589793;

    struct Point {
        double x = 0;
        double y = 0;
    };

    // Uniform in [0, 1). Tests swap the source with setRandomSource; an empty one restores
    // the default generator. Source and generator are the current event loop's.
    static double random();
    static void setRandomSource(std::function<double()> source);

    static double randomNumber(double low = 0, double high = 1);
    // An integer from low to high inclusive.
    static std::int32_t randomInt(std::int32_t low = 0, std::int32_t high = 1);

    static double toDegrees(double radians) { return 180 * radians / PI; }
    static double toRadians(double degrees) { return PI * degrees / 180; }

    static double distance(double x1, double y1, double x2, double y2);
    // Distance from (x, y) to the infinite line through the two points.
    static double distanceToLine(double x, double y, double x1, double y1, double x2, double y2);
    static double distanceToSegment(double x, double y, double x1, double y1, double x2, double y2);
    // Writes the nearest point into *point when given, and returns it.
    static Point nearestPointOnSegment(double x, double y, double x1, double y1, double x2, double y2,
                                       Point* point = nullptr);

    static double angle(double x1, double y1, double x2, double y2);
    // NaN passes through.
    static double clamp(double value, double min, double max);
    // Into [-pi, pi].
    static double clampAngle(double angle);
    static bool isNaN(double n) { return n != n; }
    // Square and multiply. A negative exponent gives 1 / base^-exp.
    static double pow(double base, std::int32_t exp);
    static double log10(double value);
    // A real as a 32-bit unsigned count: NaN and negatives are 0, too large is the largest,
    // a fraction is dropped.
    static std::uint32_t toUInt32(double value);
};

}
