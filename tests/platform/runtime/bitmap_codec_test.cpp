#include "platform/runtime/bitmap_codec.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A PNG signature and header chunk claiming the given size, with no pixel data behind it.
std::vector<std::uint8_t> pngHeader(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // 8-bit RGBA, then a CRC left blank
    return bytes;
}

}  // namespace

TEST(BitmapCodec, RefusesPicturesPastTheSideLimitBeforeDecoding) {
    auto result = platform::decodeBitmap(pngHeader(platform::Bitmap::kMaxSide + 1, 1));
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_NE(std::get<std::string>(result).find("too large"), std::string::npos);
}

TEST(BitmapCodec, EncodedPictureRoundTripsThroughAFile) {
    platform::Bitmap bitmap(3, 2, 0xFF336699u);
    bitmap.setPixel(2, 1, 0x80FF0000u);
    const std::string path = testing::TempDir() + "bitmap_codec_test.png";
    std::string error;
    ASSERT_TRUE(platform::saveBitmapPng(bitmap, path, &error)) << error;
    auto loaded = platform::loadBitmapFile(path);
    ASSERT_TRUE(std::holds_alternative<platform::Bitmap>(loaded)) << std::get<std::string>(loaded);
    const auto& back = std::get<platform::Bitmap>(loaded);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixel(0, 0), 0xFF336699u);
    EXPECT_EQ(back.pixel(2, 1), 0x80FF0000u);
    EXPECT_TRUE(std::holds_alternative<std::string>(platform::decodeBitmap(std::vector<std::uint8_t>{1, 2, 3})));
}
