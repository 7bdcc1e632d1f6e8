/*
 * Converts between encoded pictures, RGBA bytes in memory and packed ARGB values. Loading a file
 * reads it whole and hands the bytes to the decoder, so both routes share its checks and give
 * either a bitmap or an error text. Saving writes the pixel buffer straight to a PNG.
 */
#include "platform/display/bitmap.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <fstream>
#include <iterator>

namespace platform {

// Negative sizes become 0, which gives an empty bitmap with no pixels.
Bitmap::Bitmap(int w, int h, std::uint32_t argb) : width(std::max(0, w)), height(std::max(0, h)) {
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) setPixel(x, y, argb);
    }
}

// Packs stored R, G, B, A bytes as ARGB: FF 00 00 80 reads as 0x80FF0000. Outside the picture it
// gives 0, the same as a transparent black pixel.
std::uint32_t Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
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

BitmapResult decodeBitmap(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::string("empty picture data");
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return std::string("picture data too large");
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file stores, which the copy of w * h * 4 bytes relies
    // on.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return std::string("cannot decode picture: ") + stbi_failure_reason();
    Bitmap bitmap;
    bitmap.width = w;
    bitmap.height = h;
    bitmap.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return bitmap;
}

BitmapResult loadBitmapFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open " + path;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto result = decodeBitmap(bytes);
    if (auto* error = std::get_if<std::string>(&result)) *error = path + ": " + *error;
    return result;
}

bool saveBitmapPng(const Bitmap& bitmap, const std::string& path, std::string* error) {
    if (bitmap.isEmpty()) {
        if (error) *error = "empty bitmap";
        return false;
    }
    // The last argument is the row stride: rows are packed with no gap.
    if (!stbi_write_png(path.c_str(), bitmap.width, bitmap.height, 4, bitmap.pixels.data(), bitmap.width * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace platform
