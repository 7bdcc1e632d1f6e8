/*
 * Builds pictures in memory and reads or writes their single pixels. Colours come in as packed
 * integers and are stored as separate red, green, blue and alpha bytes, so the layout does not
 * depend on the machine's byte order.
 */
#include "platform/runtime/bitmap.hpp"

namespace platform {

namespace {

bool sidesFit(int w, int h) { return w > 0 && h > 0 && w <= Bitmap::kMaxSide && h <= Bitmap::kMaxSide; }

}

Bitmap::Bitmap(int w, int h, std::uint32_t argb) {
    // The members keep their defaults: both sides 0 and no pixels.
    if (!sidesFit(w, h)) return;
    width = w;
    height = h;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>(argb >> 16);
        pixels[i + 1] = static_cast<std::uint8_t>(argb >> 8);
        pixels[i + 2] = static_cast<std::uint8_t>(argb);
        pixels[i + 3] = static_cast<std::uint8_t>(argb >> 24);
    }
}

Bitmap Bitmap::blank(int w, int h, bool transparent, std::uint32_t rgba) {
    if (!transparent) rgba |= 0xFFu;
    // Rotates alpha from the low byte to the top: 0x11223344 becomes 0x44112233.
    Bitmap b(w, h, (rgba >> 8) | (rgba << 24));
    b.transparent = transparent;
    return b;
}

std::uint32_t Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Pixel (2, 1) of a bitmap 10 wide starts at byte (10 + 2) * 4 = 48.
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

void Bitmap::setPixel(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = static_cast<std::uint8_t>(argb >> 16);
    p[1] = static_cast<std::uint8_t>(argb >> 8);
    p[2] = static_cast<std::uint8_t>(argb);
    p[3] = static_cast<std::uint8_t>(argb >> 24);
}

}
