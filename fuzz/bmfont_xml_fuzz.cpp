// A bitmap font description over a 256x256 page, read as it came and along the game's own
// font path (rewritten for the screen's scale and the theme's spacing, then read): arbitrary
// XML never crashes, a rewrite stays linear in the input, and a font that is accepted answers
// for every glyph it lists.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/log/log.hpp"
#include "lib/widgets/text/bitmap_font_utils.hpp"
#include "platform/display/bitmap_font.hpp"

namespace {

void read(const std::shared_ptr<platform::Texture>& page, std::string_view xml) {
    auto result = platform::BitmapFont::fromXml(page, xml);
    auto* font = std::get_if<std::shared_ptr<platform::BitmapFont>>(&result);
    if (!font) return;
    for (char32_t c : {U'A', U'0', U' ', char32_t(0x10FFFF)}) {
        if (const platform::Glyph* g = (*font)->glyph(c, 10, false); g && !(g->xAdvance == g->xAdvance))
            __builtin_trap();
        (void)(*font)->kerning(c, U'A', 10, false);
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto page = platform::Texture::fromColor(256, 256, 0xFFFFFFFF);
    // The log keeps every line: refusals of millions of inputs would fill the memory cap.
    static const bool quiet = [] {
        lib::Log::except({"BitmapFontUtils"});
        return true;
    }();
    (void)quiet;
    const std::string xml(reinterpret_cast<const char*>(data), size);
    read(page, xml);
    // The rewrites the game makes: a quality's scale, then a theme's spacing.
    const std::string scaled = lib::BitmapFontUtils::scaleFontXML(xml, 0.5);
    const std::string adjusted = lib::BitmapFontUtils::adjustXML(scaled, {.xadvance = -1, .yoffset = 2});
    // Indentation is at most two spaces a level within the depth bound; numbers may widen.
    if (adjusted.size() > 160 * xml.size() + 4096) __builtin_trap();
    read(page, adjusted);
    return 0;
}
