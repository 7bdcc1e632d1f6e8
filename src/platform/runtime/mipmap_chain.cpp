/*
 * Builds a picture's smaller levels by repeated halving, each level computed from the one before
 * it and not from the full picture.
 */
#include "platform/runtime/mipmap_chain.hpp"

#include <algorithm>

namespace platform {

namespace {

MipLevel halve(const std::uint8_t* src, int width, int height) {
    MipLevel level;
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    level.pixels.resize(std::size_t(level.width) * std::size_t(level.height) * 4);
    const std::size_t stride = std::size_t(width) * 4;
    std::uint8_t* out = level.pixels.data();
    for (int y = 0; y < level.height; ++y) {
        // For a side of 1 both indices clamp to 0, so the single row or column counts twice and
        // the divisor stays 4.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        const std::uint8_t* top = src + std::size_t(y0) * stride;
        const std::uint8_t* bottom = src + std::size_t(y1) * stride;
        for (int x = 0; x < level.width; ++x) {
            const std::size_t x0 = std::size_t(std::min(2 * x, width - 1)) * 4;
            const std::size_t x1 = std::size_t(std::min(2 * x + 1, width - 1)) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                // Adding 2 before dividing rounds halves up: 10, 10, 11 and 11 sum to 42 and give
                // 11. Four times 255 still gives 255, so the cast cannot overflow.
                const unsigned sum = unsigned(top[x0 + c]) + top[x1 + c] + bottom[x0 + c] + bottom[x1 + c];
                *out++ = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return level;
}

}

std::vector<MipLevel> mipmapChain(const std::uint8_t* rgba, int width, int height) {
    std::vector<MipLevel> levels;
    // A 1 x 1 picture also gives an empty list, as the loop below does not run; 5 x 3 gives 2 x 1,
    // then 1 x 1.
    if (!rgba || width <= 0 || height <= 0) return levels;
    const std::uint8_t* above = rgba;
    int w = width, h = height;
    while (w > 1 || h > 1) {
        levels.push_back(halve(above, w, h));
        above = levels.back().pixels.data();
        w = levels.back().width;
        h = levels.back().height;
    }
    return levels;
}

}
