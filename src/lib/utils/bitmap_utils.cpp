/*
 * Resamples bitmaps by walking the destination pixels and fetching the source colour for each.
 * Smoothed scaling blends four neighbours in premultiplied colour and converts back on storing;
 * nearest-pixel scaling and mirroring share a direct copy. The pixel helpers do no bounds checks,
 * so callers clamp or derive coordinates that lie inside the bitmap.
 */
#include "lib/utils/bitmap_utils.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "lib/log/log.hpp"

namespace lib {

namespace {

using Premultiplied = std::array<double, 4>;  // r, g, b scaled by alpha (0-255), alpha

Premultiplied load(const platform::Bitmap& b, int x, int y) {
    // Widened before multiplying, so the offset of a large picture does not overflow `int`.
    const std::uint8_t* p = &b.pixels[(static_cast<std::size_t>(y) * b.width + x) * 4];
    double a = p[3] / 255.0;
    return {p[0] * a, p[1] * a, p[2] * a, static_cast<double>(p[3])};
}

// Drawing onto transparent black leaves the source colour; an opaque bitmap shows it over black.
void store(platform::Bitmap& b, int x, int y, const Premultiplied& c) {
    std::uint8_t* p = &b.pixels[(static_cast<std::size_t>(y) * b.width + x) * 4];
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    if (!b.transparent) {
        p[0] = byte(c[0]), p[1] = byte(c[1]), p[2] = byte(c[2]), p[3] = 255;
        return;
    }
    // Nothing can be recovered from zero alpha, and dividing by it below must be avoided.
    if (c[3] <= 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
        return;
    }
    // Undoes the scaling done in `load`: 200 at alpha 128 is held as about 100.4, and times
    // 255/128 it is 200 again.
    double unmul = 255.0 / c[3];
    p[0] = byte(c[0] * unmul), p[1] = byte(c[1] * unmul), p[2] = byte(c[2] * unmul), p[3] = byte(c[3]);
}

// Nearest-pixel drawing: exact bytes on a transparent bitmap, no round trip through alpha.
void copyPixel(platform::Bitmap& out, int x, int y, const platform::Bitmap& src, int sx, int sy) {
    // An opaque target has to blend the source over black, which `store` does with premultiplied
    // values.
    if (!out.transparent) {
        store(out, x, y, load(src, sx, sy));
        return;
    }
    const std::uint8_t* from = &src.pixels[(static_cast<std::size_t>(sy) * src.width + sx) * 4];
    std::copy(from, from + 4, &out.pixels[(static_cast<std::size_t>(y) * out.width + x) * 4]);
}

// Whole coordinates are pixel centres here. Blending premultiplied values keeps the colour of
// transparent pixels out: halfway between opaque red and transparent green is pure red at half
// alpha.
Premultiplied bilinear(const platform::Bitmap& src, double fx, double fy) {
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    double tx = fx - x0, ty = fy - y0;
    // Neighbours past the border repeat the edge pixel: at -0.25 both columns, -1 and 0, read
    // column 0.
    auto clampX = [&](int x) { return std::clamp(x, 0, src.width - 1); };
    auto clampY = [&](int y) { return std::clamp(y, 0, src.height - 1); };
    Premultiplied a = load(src, clampX(x0), clampY(y0)), b = load(src, clampX(x0 + 1), clampY(y0));
    Premultiplied c = load(src, clampX(x0), clampY(y0 + 1)), d = load(src, clampX(x0 + 1), clampY(y0 + 1));
    Premultiplied out{};
    for (int i = 0; i < 4; ++i) {
        double top = a[i] + (b[i] - a[i]) * tx;
        double bottom = c[i] + (d[i] - c[i]) * tx;
        out[i] = top + (bottom - top) * ty;
    }
    return out;
}

}

platform::Bitmap BitmapUtils::scale(const platform::Bitmap& bitmap, double scale, bool smoothing) {
    double w = std::trunc(bitmap.width * scale), h = std::trunc(bitmap.height * scale);
    // Written as negated comparisons because every comparison with NaN is false.
    if (!(w >= 0) || !(h >= 0)) w = h = 0;  // NaN or a negative scale
    // Tested while still `double`, since converting an out-of-range value to `int` is undefined.
    if (w > platform::Bitmap::kMaxSide || h > platform::Bitmap::kMaxSide) {
        Log::use("BitmapUtils").error("scale: result too large", w, h);
        return platform::Bitmap::blank(0, 0, bitmap.transparent);
    }
    platform::Bitmap out = platform::Bitmap::blank(static_cast<int>(w), static_cast<int>(h), bitmap.transparent);
    if (out.width == 0 || out.height == 0 || bitmap.width == 0 || bitmap.height == 0) return out;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // The centre of the destination pixel, in source pixels.
            double sx = (x + 0.5) / scale, sy = (y + 0.5) / scale;
            if (smoothing) {
                // Pixel i has its centre at i + 0.5, hence the shift: at scale 2, destination 0
                // maps to 0.25 and samples at -0.25. Only the nearest 2 by 2 pixels count, so
                // strong shrinking skips some: at scale 0.25, destination 0 reads columns 1 and 2
                // but not 0 and 3.
                store(out, x, y, bilinear(bitmap, sx - 0.5, sy - 0.5));
            } else {
                // The clamp keeps a quotient that reaches the far edge inside the source.
                int px = std::clamp(static_cast<int>(std::floor(sx)), 0, bitmap.width - 1);
                int py = std::clamp(static_cast<int>(std::floor(sy)), 0, bitmap.height - 1);
                copyPixel(out, x, y, bitmap, px, py);
            }
        }
    }
    return out;
}

// Column x reads column width - 1 - x, so in a picture 4 wide, 0 takes 3 and 1 takes 2.
platform::Bitmap BitmapUtils::flip(const platform::Bitmap& bitmap) {
    platform::Bitmap out = platform::Bitmap::blank(bitmap.width, bitmap.height, bitmap.transparent);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) copyPixel(out, x, y, bitmap, bitmap.width - 1 - x, y);
    return out;
}

}
