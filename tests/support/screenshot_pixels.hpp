#pragma once
// Reading a screenshot by regions and colours rather than pixel for pixel, so that the
// driver's rounding does not matter.
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "platform/display/geometry.hpp"
#include "platform/runtime/bitmap.hpp"

namespace testing_support {

struct Rgb {
    int r, g, b;
};

inline Rgb at(const platform::Bitmap& b, int x, int y) {
    std::uint32_t p = b.pixel(x, y);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

// Each channel within `tolerance` of the colour 0xRRGGBB.
inline bool within(Rgb c, std::uint32_t rgb, int tolerance) {
    return std::abs(c.r - static_cast<int>((rgb >> 16) & 0xFF)) <= tolerance &&
           std::abs(c.g - static_cast<int>((rgb >> 8) & 0xFF)) <= tolerance &&
           std::abs(c.b - static_cast<int>(rgb & 0xFF)) <= tolerance;
}

// Pixels in the rectangle that `match` accepts.
inline int count(const platform::Bitmap& b, platform::Rectangle r, const std::function<bool(Rgb)>& match) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) n += match(at(b, x, y)) ? 1 : 0;
    }
    return n;
}

}
