#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// A picture in memory: RGBA8, row-major, not premultiplied, top row first.
// A bitmap that is not transparent keeps every pixel opaque.
class Bitmap {
public:
    // Sides past this are refused (made 0): no texture of the game comes near it.
    static constexpr int kMaxSide = 16384;

    Bitmap() = default;
    // Filled with `fill`, 0xRRGGBBAA; a negative or too large side gives an empty bitmap.
    Bitmap(int width, int height, bool transparent = true, std::uint32_t fill = 0);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool transparent() const { return m_transparent; }

    // width * height * 4 bytes.
    std::vector<std::uint8_t>& pixels() { return m_pixels; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

private:
    int m_width = 0;
    int m_height = 0;
    bool m_transparent = true;
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace platform
