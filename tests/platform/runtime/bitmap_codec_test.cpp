#include "platform/runtime/bitmap_codec.hpp"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <turbojpeg.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::BitmapResult;
using Bytes = std::vector<std::uint8_t>;

// A PNG signature and header chunk claiming the given size, with no pixel data behind it.
Bytes pngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // 8-bit RGBA, then a CRC left blank
    return bytes;
}

Bytes png(int w, int h, int channels, const Bytes& pixels) {
    Bytes out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<Bytes*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, w, h, channels, pixels.data(), w * channels);
    return out;
}

// A w x h JPEG of one colour (`flags` of the encoder: TJFLAG_PROGRESSIVE for a progressive one).
Bytes jpeg(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, int flags = 0) {
    Bytes rgb;
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {r, g, b});
    tjhandle handle = tjInitCompress();
    unsigned char* data = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.data(), w, 0, h, TJPF_RGB, &data, &size, TJSAMP_420, 95, flags);
    Bytes out(data, data + size);
    tjFree(data);
    tjDestroy(handle);
    return out;
}

// The JPEG with its last scan (from the last start-of-scan marker to the end marker) written
// `times` more times.
Bytes withLastScanRepeated(const Bytes& jpegBytes, int times) {
    std::size_t last = 0;
    for (std::size_t i = 0; i + 1 < jpegBytes.size(); ++i) {
        if (jpegBytes[i] == 0xFF && jpegBytes[i + 1] == 0xDA) last = i;
    }
    const Bytes scan(jpegBytes.begin() + long(last), jpegBytes.end() - 2);
    Bytes out(jpegBytes.begin(), jpegBytes.end() - 2);
    for (int i = 0; i < times; ++i) out.insert(out.end(), scan.begin(), scan.end());
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// The JPEG with the sides of its frame header changed.
Bytes withJpegSides(Bytes bytes, int w, int h) {
    for (std::size_t i = 0; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = std::uint8_t(h >> 8), bytes[i + 6] = std::uint8_t(h);
            bytes[i + 7] = std::uint8_t(w >> 8), bytes[i + 8] = std::uint8_t(w);
            break;
        }
    return bytes;
}

// The JPEG with the code counts of its first Huffman table far past the 256 codes a table
// may hold.
Bytes withOverlongHuffmanCounts(Bytes bytes) {
    for (std::size_t i = 0; i + 21 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC4) {
            for (std::size_t k = 0; k < 16; ++k) bytes[i + 5 + k] = 0xFF;
            break;
        }
    return bytes;
}

std::string errorOf(const BitmapResult& result) {
    auto* error = std::get_if<std::string>(&result);
    return error ? *error : std::string();
}

}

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

// PNGs of fewer channels and JPEGs come out as RGBA.
TEST(BitmapCodec, GreyPngsAndJpegsDecodeToRgba) {
    auto grey = platform::decodeBitmap(png(2, 1, 2, {10, 255, 200, 128}));
    ASSERT_EQ(errorOf(grey), "");
    EXPECT_EQ(std::get<platform::Bitmap>(grey).pixel(0, 0), 0xFF0A0A0Au);
    EXPECT_EQ(std::get<platform::Bitmap>(grey).pixel(1, 0), 0x80C8C8C8u);

    auto photo = platform::decodeBitmap(jpeg(16, 8, 200, 40, 40));
    ASSERT_EQ(errorOf(photo), "");
    const auto& bitmap = std::get<platform::Bitmap>(photo);
    EXPECT_EQ(bitmap.width, 16);
    EXPECT_EQ(bitmap.height, 8);
    std::uint32_t p = bitmap.pixel(5, 5);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(double(p >> 16 & 0xFF), 200, 6);
    EXPECT_NEAR(double(p >> 8 & 0xFF), 40, 6);
}

// Other formats, pictures past their budget and pictures that end early are refused with a
// reason, never decoded from memory the file does not hold.
TEST(BitmapCodec, RefusesOtherFormatsHugeHeadersAndCutShortPictures) {
    const Bytes goodPng = png(32, 32, 4, Bytes(32 * 32 * 4, 0x7F));
    const Bytes goodJpeg = jpeg(64, 64, 10, 200, 30);
    const Bytes goodProgressiveJpeg = jpeg(64, 64, 10, 200, 30, TJFLAG_PROGRESSIVE);
    int progressiveScans = 0;
    for (std::size_t i = 0; i + 1 < goodProgressiveJpeg.size(); ++i)
        progressiveScans += goodProgressiveJpeg[i] == 0xFF && goodProgressiveJpeg[i + 1] == 0xDA;
    ASSERT_GT(progressiveScans, 1);
    Bytes ppm = {'P', '6', '\n', '1', '6', ' ', '1', '6', '\n', '2', '5', '5', '\n', 0};
    Bytes bmp = {'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,  0x28,
                 0,   0,   0,    4, 0, 0, 0, 4, 0, 0, 0,    1, 0, 24, 0};
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 16, 0, 16, 0, 0x80, 0, 0};
    struct Case {
        const char* name;
        Bytes bytes;
        platform::PictureBudget budget;
        const char* expected;
    } cases[] = {
        {"PPM", ppm, platform::kPackagedPicture, "not a PNG or JPEG"},
        {"BMP", bmp, platform::kPackagedPicture, "not a PNG or JPEG"},
        {"GIF", gif, platform::kPackagedPicture, "not a PNG or JPEG"},
        {"PNG claiming 16384x16384", pngHeader(16384, 16384), platform::kPackagedPicture, "16384x16384 is too large"},
        {"JPEG claiming 16384x16384", withJpegSides(goodJpeg, 16384, 16384), platform::kPackagedPicture,
         "16384x16384 is too large"},
        {"PNG past a friend's picture", pngHeader(2048, 2048), platform::kFriendPicture, "too large"},
        {"JPEG past a friend's picture", withJpegSides(goodJpeg, 1025, 8), platform::kFriendPicture, "too large"},
        {"PNG cut short", Bytes(goodPng.begin(), goodPng.begin() + long(goodPng.size() / 2)),
         platform::kPackagedPicture, "cannot decode PNG"},
        {"JPEG cut short", Bytes(goodJpeg.begin(), goodJpeg.begin() + long(goodJpeg.size() * 2 / 3)),
         platform::kPackagedPicture, "cannot decode JPEG"},
        {"JPEG cut inside its scan", Bytes(goodJpeg.begin(), goodJpeg.end() - 10), platform::kPackagedPicture,
         "Premature end"},
        {"JPEG header only", Bytes(goodJpeg.begin(), goodJpeg.begin() + 20), platform::kPackagedPicture, "JPEG"},
        {"JPEG with over-long Huffman counts", withOverlongHuffmanCounts(goodJpeg), platform::kPackagedPicture,
         "Huffman"},
        {"progressive JPEG of 100 scans", withLastScanRepeated(goodProgressiveJpeg, 100 - progressiveScans),
         platform::kPackagedPicture, "more than 32 scans"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error = errorOf(platform::decodeBitmap(c.bytes, c.budget));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    EXPECT_EQ(errorOf(platform::decodeBitmap(goodPng, platform::kFriendPicture)), "");
    EXPECT_EQ(errorOf(platform::decodeBitmap(goodJpeg, platform::kFriendPicture)), "");
    EXPECT_EQ(errorOf(platform::decodeBitmap(goodProgressiveJpeg, platform::kFriendPicture)), "");
    // Scans at the limit still decode as far as the scan count goes.
    EXPECT_EQ(errorOf(platform::decodeBitmap(withLastScanRepeated(goodProgressiveJpeg, 32 - progressiveScans),
                                             platform::kFriendPicture))
                  .find("scans"),
              std::string::npos);
}
