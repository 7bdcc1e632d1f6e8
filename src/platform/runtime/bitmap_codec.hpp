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

// PNG or JPEG bytes (stb_image). The sides are read first: a picture past Bitmap::kMaxSide is
// refused before any pixel is decoded. Every picture of the game (2D textures, 3D textures,
// downloaded images) is decoded here.
BitmapResult decodeBitmap(std::span<const std::uint8_t> bytes);
BitmapResult loadBitmapFile(const std::string& path);
// Writes a PNG; false with `error` filled when the file cannot be written.
bool saveBitmapPng(const Bitmap& bitmap, const std::string& path, std::string* error = nullptr);

}  // namespace platform
