/*
 * Decodes picture bytes within the format's budget into a shared bitmap, or passes on the
 * decoder's error text.
 */
#include "lib/loading/asset_format_image.hpp"

#include <memory>

#include "platform/runtime/bitmap_codec.hpp"

namespace lib {

AssetFormat::Decoded AssetFormatImage::process(std::string_view bytes) const {
    // An empty file gets its own error here and does not reach the decoder.
    if (bytes.empty()) return {Value(), "empty picture file"};
    auto decoded = platform::decodeBitmap(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), m_budget);
    if (auto* error = std::get_if<std::string>(&decoded)) return {Value(), *error};
    return {Value::object(std::make_shared<platform::Bitmap>(std::move(std::get<platform::Bitmap>(decoded)))), {}};
}

}
