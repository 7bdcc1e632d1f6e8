#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// A picture in memory: 8-bit RGBA rows, top row first, colours not premultiplied.
// A bitmap that is not transparent keeps every pixel opaque.
struct Bitmap {
    // Sides past this are refused (made 0): no texture of the game comes near it.
    static constexpr int kMaxSide = 16384;

    int width = 0;
    int height = 0;
    bool transparent = true;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    Bitmap() = default;
    // Filled with `argb` (0xAARRGGBB); a negative or too large side gives an empty bitmap.
    Bitmap(int w, int h, std::uint32_t argb = 0);
    // Filled with `rgba` (0xRRGGBBAA); an opaque bitmap's fill gets full alpha.
    static Bitmap blank(int w, int h, bool transparent, std::uint32_t rgba = 0);

    bool isEmpty() const { return width <= 0 || height <= 0; }
    std::uint32_t pixel(int x, int y) const;  // 0xAARRGGBB, 0 outside
    void setPixel(int x, int y, std::uint32_t argb);
};

}
