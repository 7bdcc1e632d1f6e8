#include "lib/loading/asset_format_image.hpp"

#include <climits>
#include <cstring>
#include <memory>

#include "platform/runtime/bitmap.hpp"

// Kept private to this file, so another part of the game may build stb_image for itself.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace lib {

AssetFormat::Decoded AssetFormatImage::process(std::string_view bytes) const {
    if (bytes.empty()) return {Value(), "empty picture file"};
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return {Value(), "picture file too large"};
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        return {Value(), std::string("not a PNG or JPEG picture: ") + stbi_failure_reason()};
    }
    if (width <= 0 || height <= 0 || width > platform::Bitmap::kMaxSide || height > platform::Bitmap::kMaxSide) {
        return {Value(), "picture of " + std::to_string(width) + "x" + std::to_string(height) + " is too large"};
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) return {Value(), std::string("picture does not decode: ") + stbi_failure_reason()};
    auto bitmap = std::make_shared<platform::Bitmap>(platform::Bitmap::blank(width, height, true));
    std::memcpy(bitmap->pixels.data(), pixels, bitmap->pixels.size());
    stbi_image_free(pixels);
    return {Value::object(std::move(bitmap)), {}};
}

}  // namespace lib
