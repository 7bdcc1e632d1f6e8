/*
 * Checks mipmapChain() for sizes and for values. It takes a picture of four bytes a pixel and
 * returns the smaller levels, without the picture itself. A flat picture fixes the sizes, and one
 * small enough to work out by hand fixes the rounding.
 */
#include "platform/runtime/mipmap_chain.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

TEST(MipmapChain, HalvesEachSideDownToOnePixel) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> levels;
    };
    // Each side is halved, rounded down and held at 1 until both are 1: 5 x 3 gives 2 x 1, then 1
    // x 1. A 1 x 1 picture has nothing left to halve.
    const Case cases[] = {
        {1, 1, {}},
        {4, 4, {{2, 2}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 8, {{1, 4}, {1, 2}, {1, 1}}},
        {2048,
         512,
         {{1024, 256}, {512, 128}, {256, 64}, {128, 32}, {64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        // The mean of equal bytes is that same byte, so a wrong divisor would show at any level.
        const std::vector<std::uint8_t> pixels(std::size_t(c.width) * std::size_t(c.height) * 4, 7);
        const auto chain = platform::mipmapChain(pixels.data(), c.width, c.height);
        ASSERT_EQ(chain.size(), c.levels.size()) << c.width << "x" << c.height;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(std::make_pair(chain[i].width, chain[i].height), c.levels[i]) << c.width << "x" << c.height;
            EXPECT_EQ(chain[i].pixels, std::vector<std::uint8_t>(std::size_t(chain[i].width) * chain[i].height * 4, 7))
                << "a flat picture stays flat at every level";
        }
    }
    // Without pixels there are no levels, even though the size is valid.
    EXPECT_TRUE(platform::mipmapChain(nullptr, 4, 4).empty());
}

TEST(MipmapChain, EachPixelIsTheRoundedMeanOfTheFourAboveIt) {
    // 3 x 2 halves to 1 x 1 from the first two columns (the odd third is past the floor).
    const std::vector<std::uint8_t> pixels = {
        0, 10, 20, 255, 1, 0, 0, 255, 200, 0, 0, 0,  //
        0, 0,  0,  255, 2, 0, 0, 0,   100, 0, 0, 0,
    };
    const auto chain = platform::mipmapChain(pixels.data(), 3, 2);
    ASSERT_EQ(chain.size(), 1u);
    ASSERT_EQ(chain[0].width, 1);
    ASSERT_EQ(chain[0].height, 1);
    // (0 + 1 + 0 + 2) / 4 = 0.75 -> 1; (10 + 0 + 0 + 0) / 4 = 2.5 -> 3; 20 / 4 = 5; (255 * 3) / 4 = 191.25 -> 191.
    EXPECT_EQ(chain[0].pixels, (std::vector<std::uint8_t>{1, 3, 5, 191}));
}

}
