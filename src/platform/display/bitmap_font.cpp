#include "platform/display/bitmap_font.hpp"

#include <cmath>
#include <pugixml.hpp>

namespace platform {

std::variant<std::shared_ptr<BitmapFont>, std::string> BitmapFont::fromXml(std::shared_ptr<const Texture> page,
                                                                          std::string_view xml) {
    if (!page) return std::string("bitmap font without a page texture");
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        return std::string("bitmap font XML: ") + parsed.description() + " at offset " + std::to_string(parsed.offset);
    }
    auto fontNode = doc.child("font");
    auto info = fontNode.child("info");
    auto common = fontNode.child("common");
    if (!fontNode || !info || !common) return std::string("bitmap font XML: needs <font>, <info> and <common>");
    if (common.attribute("pages").as_int(1) > 1) return std::string("bitmap font XML: only one page is supported");

    auto font = std::make_shared<BitmapFont>();
    font->m_face = info.attribute("face").as_string();
    font->m_size = std::abs(info.attribute("size").as_float());  // BMFont writes negative sizes for "match char height"
    font->m_lineHeight = common.attribute("lineHeight").as_float();
    font->m_pageFile = fontNode.child("pages").child("page").attribute("file").as_string();
    if (font->m_size <= 0 || font->m_lineHeight <= 0) return std::string("bitmap font XML: size and lineHeight must be positive");

    for (auto node : fontNode.child("chars").children("char")) {
        if (!node.attribute("id") || !node.attribute("xadvance")) {
            return std::string("bitmap font XML: a <char> lacks id or xadvance");
        }
        if (node.attribute("page").as_int(0) != 0) return std::string("bitmap font XML: a glyph on a second page");
        auto id = static_cast<char32_t>(node.attribute("id").as_uint());
        Rectangle region{node.attribute("x").as_float(), node.attribute("y").as_float(),
                         node.attribute("width").as_float(), node.attribute("height").as_float()};
        if (region.x < 0 || region.y < 0 || region.width < 0 || region.height < 0 ||
            region.right() > page->nativeWidth() || region.bottom() > page->nativeHeight()) {
            return "bitmap font XML: glyph " + std::to_string(id) + " lies outside the page";
        }
        Glyph glyph;
        if (region.width > 0 && region.height > 0) glyph.texture = Texture::subTexture(page, region);
        glyph.xOffset = node.attribute("xoffset").as_float();
        glyph.yOffset = node.attribute("yoffset").as_float();
        glyph.xAdvance = node.attribute("xadvance").as_float();
        font->m_glyphs[id] = std::move(glyph);
    }
    if (font->m_glyphs.empty()) return std::string("bitmap font XML: no glyphs");
    for (auto node : fontNode.child("kernings").children("kerning")) {
        auto first = static_cast<char32_t>(node.attribute("first").as_uint());
        auto second = static_cast<char32_t>(node.attribute("second").as_uint());
        font->m_kernings[{first, second}] = node.attribute("amount").as_float();
    }
    return font;
}

const Glyph* BitmapFont::glyph(char32_t codepoint, float, bool) {
    auto it = m_glyphs.find(codepoint);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(char32_t first, char32_t second, float, bool) {
    auto it = m_kernings.find({first, second});
    return it == m_kernings.end() ? 0 : it->second;
}

}  // namespace platform
