#include "platform/runtime/bitmap_codec.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <fstream>
#include <iterator>

namespace platform {

BitmapResult decodeBitmap(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::string("empty picture data");
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return std::string("picture data too large");
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels))
        return std::string("not a PNG or JPEG picture: ") + stbi_failure_reason();
    if (w <= 0 || h <= 0 || w > Bitmap::kMaxSide || h > Bitmap::kMaxSide)
        return "picture of " + std::to_string(w) + "x" + std::to_string(h) + " is too large";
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
    if (!stbi_write_png(path.c_str(), bitmap.width, bitmap.height, 4, bitmap.pixels.data(), bitmap.width * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace platform
