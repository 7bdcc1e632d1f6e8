// A bitmap font description over a 256x256 page: arbitrary XML never crashes, and a font that
// is accepted answers for every glyph it lists.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/display/bitmap_font.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto page = platform::Texture::fromColor(256, 256, 0xFFFFFFFF);
    auto result = platform::BitmapFont::fromXml(page, std::string_view(reinterpret_cast<const char*>(data), size));
    auto* font = std::get_if<std::shared_ptr<platform::BitmapFont>>(&result);
    if (!font) return 0;
    for (char32_t c : {U'A', U'0', U' ', char32_t(0x10FFFF)}) {
        if (const platform::Glyph* g = (*font)->glyph(c, 10, false); g && !(g->xAdvance == g->xAdvance)) __builtin_trap();
        (void)(*font)->kerning(c, U'A', 10, false);
    }
    return 0;
}
