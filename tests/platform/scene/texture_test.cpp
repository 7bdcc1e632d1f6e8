/*
 * Encodes small PNGs in memory and decodes them again through Texture::fromEncoded, checking size
 * and pixels. Bad input must give a null value together with a non-empty error, and the error for
 * a missing file must contain its name.
 */
#include "platform/scene/texture.hpp"

#include <gtest/gtest.h>

#include <stb_image_write.h>

namespace platform::scene {
namespace {

std::vector<std::uint8_t> png(int w, int h, std::uint8_t r) {
    std::vector<std::uint8_t> rgba(std::size_t(w * h * 4), r), out;
    // The callback appends, so out holds the whole PNG however many chunks the writer passes.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
            o->insert(o->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

TEST(Texture, DecodesPng) {
    auto t = Texture::fromEncoded(png(3, 2, 200));
    ASSERT_TRUE(t) << t.error;
    EXPECT_EQ(t.value->width(), 3);
    EXPECT_EQ(t.value->height(), 2);
    // All four bytes are 200 (0xC8), so channel order cannot matter, while multiplying colour by
    // alpha would show (200 * 200 / 255 is about 157).
    EXPECT_EQ(t.value->pixel(2, 1), 0xC8C8C8C8u);
}

TEST(Texture, BadPicturesAreErrors) {
    auto good = png(4, 4, 10);
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"empty", {}}, {"text", {'h', 'e', 'l', 'l', 'o'}}, {"truncated", cut}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Texture::fromEncoded(c.bytes);
        EXPECT_FALSE(t);
        EXPECT_EQ(t.value, nullptr);
        EXPECT_FALSE(t.error.empty());
    }
    auto missing = Texture::fromFile("/nonexistent/3d/player/1100.png");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("1100.png"), std::string::npos);
}

}
}
