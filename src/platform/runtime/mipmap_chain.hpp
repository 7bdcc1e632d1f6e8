#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// One smaller level of a picture: 8-bit RGBA rows, top row first.
struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The levels below a width x height RGBA picture, halved each time (each side floored, never
// under 1) down to 1 x 1, each pixel the rounded mean of the 2 x 2 (at an odd edge, 1 x 2 or
// 1 x 1) pixels above it. Made on the CPU because the software GL driver builds a shader the
// first time it is asked for mipmaps, which the first menu frame would wait for.
std::vector<MipLevel> mipmapChain(const std::uint8_t* rgba, int width, int height);

}
