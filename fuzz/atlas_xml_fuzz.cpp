// An atlas description, as a modder's or a downloaded file would be: a 256x256 texture and
// arbitrary XML. Every region accepted lies inside the texture.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/display/texture_atlas.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto texture = platform::Texture::fromColor(256, 256, 0xFFFFFFFF);
    auto result = platform::TextureAtlas::fromXml(texture, std::string_view(reinterpret_cast<const char*>(data), size));
    auto* atlas = std::get_if<std::shared_ptr<platform::TextureAtlas>>(&result);
    if (!atlas) return 0;
    for (const std::string& name : (*atlas)->names("")) {
        auto region = (*atlas)->texture(name);
        if (!region) __builtin_trap();
        const platform::Rectangle uv = region->uv();
        if (!(uv.x >= 0 && uv.y >= 0 && uv.right() <= 1.0001f && uv.bottom() <= 1.0001f)) __builtin_trap();
    }
    return 0;
}
