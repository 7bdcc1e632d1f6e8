#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// A picture in memory: 8-bit RGBA rows, top row first, colours not premultiplied.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    Bitmap() = default;
    Bitmap(int w, int h, std::uint32_t argb = 0);
    bool isEmpty() const { return width <= 0 || height <= 0; }
    std::uint32_t pixel(int x, int y) const;  // 0xAARRGGBB
    void setPixel(int x, int y, std::uint32_t argb);
};

// A decoded picture, or the reason it could not be decoded.
using BitmapResult = std::variant<Bitmap, std::string>;

// PNG or JPEG bytes (stb_image).
BitmapResult decodeBitmap(std::span<const std::uint8_t> bytes);
BitmapResult loadBitmapFile(const std::string& path);
// Writes a PNG; false with `error` filled when the file cannot be written.
bool saveBitmapPng(const Bitmap& bitmap, const std::string& path, std::string* error = nullptr);

}  // namespace platform
