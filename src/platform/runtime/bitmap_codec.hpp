#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/runtime/bitmap.hpp"

namespace platform {

// A decoded picture, or the reason it could not be decoded.
using BitmapResult = std::variant<Bitmap, std::string>;

// How large a picture may be for one use, checked from the header before any pixel is
// decoded: a friend's picture is small, a packaged atlas or sky box may be large.
struct PictureBudget {
    int maxSide = 0;
    std::int64_t maxPixels = 0;
};
// Atlases, fonts, model textures, shirts, the sky box (64 MB decoded at most).
inline constexpr PictureBudget kPackagedPicture{8192, std::int64_t(4096) * 4096};
// Textures inside a 3D model file (16 MB decoded; a shirt is 256 x 256).
inline constexpr PictureBudget kModelTexture{4096, std::int64_t(2048) * 2048};
// Pictures the game did not ship and shows small: friends' pictures (4 MB decoded).
inline constexpr PictureBudget kFriendPicture{1024, std::int64_t(1024) * 1024};

// PNG (libspng) or JPEG (libjpeg-turbo), told apart by their signatures; any other format
// is refused. A picture past the budget is refused from its header, one that ends early or
// fails a checksum is refused rather than padded. Every picture of the game (2D textures,
// 3D textures, downloaded images) is decoded here.
BitmapResult decodeBitmap(std::span<const std::uint8_t> bytes, PictureBudget budget = kPackagedPicture);
BitmapResult loadBitmapFile(const std::string& path, PictureBudget budget = kPackagedPicture);
// Writes a PNG; false with `error` filled when the file cannot be written.
bool saveBitmapPng(const Bitmap& bitmap, const std::string& path, std::string* error = nullptr);

}
