/*
 * Checks scaling and mirroring by reading single pixels back as red, green, blue and alpha in one
 * number. Most of it starts from quad(), whose four pixels all differ, so one that lands in the
 * wrong place shows at once.
 */
#include "lib/utils/bitmap_utils.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using lib::BitmapUtils;
using platform::Bitmap;

// Rows follow each other with four bytes a pixel: (1, 1) in a bitmap 2 wide starts at byte (1 * 2
// + 1) * 4 = 12. Neither x nor y is checked, so both must lie inside the bitmap.
std::uint32_t pixel(const Bitmap& b, int x, int y) {
    const std::uint8_t* p = &b.pixels[(static_cast<std::size_t>(y) * b.width + x) * 4];
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void setPixel(Bitmap& b, int x, int y, std::uint32_t rgba) {
    std::uint8_t* p = &b.pixels[(static_cast<std::size_t>(y) * b.width + x) * 4];
    p[0] = rgba >> 24, p[1] = (rgba >> 16) & 255, p[2] = (rgba >> 8) & 255, p[3] = rgba & 255;
}

// 2x2: red, green / blue, half-transparent white.
Bitmap quad(bool transparent = true) {
    Bitmap b = Bitmap::blank(2, 2, transparent);
    setPixel(b, 0, 0, 0xFF0000FF);
    setPixel(b, 1, 0, 0x00FF00FF);
    setPixel(b, 0, 1, 0x0000FFFF);
    setPixel(b, 1, 1, 0xFFFFFF80);
    return b;
}

TEST(BitmapUtils, ScaleWithoutSmoothingRepeatsPixels) {
    // Each source pixel becomes a 2x2 block: (1, 1) still shows source (0, 0), while (2, 0) shows
    // (1, 0).
    Bitmap big = BitmapUtils::scale(quad(), 2);
    ASSERT_EQ(big.width, 4);
    ASSERT_EQ(big.height, 4);
    EXPECT_TRUE(big.transparent);
    EXPECT_EQ(pixel(big, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(pixel(big, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(pixel(big, 2, 0), 0x00FF00FFu);
    EXPECT_EQ(pixel(big, 3, 3), 0xFFFFFF80u);

    // 2 * 0.5 leaves one pixel, 2 * 0.4 = 0.8 leaves none. A factor that cannot be used also gives
    // width 0 rather than an exception.
    Bitmap half = BitmapUtils::scale(quad(), 0.5);
    EXPECT_EQ(half.width, 1);
    EXPECT_EQ(half.height, 1);
    EXPECT_EQ(BitmapUtils::scale(quad(), 0.4).width, 0);  // fractions of a pixel dropped
    EXPECT_EQ(BitmapUtils::scale(quad(), -1).width, 0);
    EXPECT_EQ(BitmapUtils::scale(quad(), 1e9).width, 0);  // refused, not allocated
}

TEST(BitmapUtils, SmoothingBlendsNeighbours) {
    Bitmap strip = Bitmap::blank(2, 1, true);
    setPixel(strip, 0, 0, 0x000000FF);
    setPixel(strip, 1, 0, 0xFFFFFFFF);
    Bitmap big = BitmapUtils::scale(strip, 4, true);
    ASSERT_EQ(big.width, 8);
    EXPECT_EQ(pixel(big, 0, 0), 0x000000FFu);  // edges keep their colour
    EXPECT_EQ(pixel(big, 7, 0), 0xFFFFFFFFu);
    // Red alone will do, as the strip is grey. The wide range asks for a blend without fixing its
    // exact value.
    std::uint32_t middle = pixel(big, 4, 0) >> 24;
    EXPECT_GT(middle, 0x40u);
    EXPECT_LT(middle, 0xC0u);
}

TEST(BitmapUtils, FlipMirrorsLeftToRight) {
    Bitmap flipped = BitmapUtils::flip(quad());
    ASSERT_EQ(flipped.width, 2);
    EXPECT_EQ(pixel(flipped, 0, 0), 0x00FF00FFu);
    EXPECT_EQ(pixel(flipped, 1, 0), 0xFF0000FFu);
    EXPECT_EQ(pixel(flipped, 0, 1), 0xFFFFFF80u);
}

TEST(BitmapUtils, OpaqueBitmapsStayOpaque) {
    // quad() writes alpha 0x80 at (1, 1) even here; after scaling, that pixel must read 0xFF.
    Bitmap opaque = quad(false);
    EXPECT_EQ(pixel(Bitmap::blank(1, 1, false), 0, 0), 0x000000FFu);  // transparent black shows as black
    Bitmap scaled = BitmapUtils::scale(opaque, 1);
    EXPECT_FALSE(scaled.transparent);
    EXPECT_EQ(pixel(scaled, 1, 1) & 0xFF, 0xFFu);
}

}
