/*
 * Builds a font from a BMFont description and one page texture, then answers lookups from a glyph
 * table and a kerning table. fromXml fills both and returns either the finished font or the reason
 * for refusing the input, so a half-read font never gets out. Unreadable numbers are noted in one
 * shared string, which is tested after each group of attributes. Later lookups only read the
 * tables, whose metrics stay in the font's native size.
 */
#include "platform/display/bitmap_font.hpp"

#include <cmath>
#include <pugixml.hpp>

#include "platform/display/detail/xml_depth.hpp"
#include "platform/display/detail/xml_number.hpp"

namespace platform {

namespace {

// Far past any real font's metrics, and small enough that sums of them stay exact in a float.
constexpr std::int64_t kMaxMetric = 1 << 20;
constexpr std::int64_t kMaxCodePoint = 0x10FFFF;

}

std::variant<std::shared_ptr<BitmapFont>, std::string> BitmapFont::fromXml(std::shared_ptr<const Texture> page,
                                                                           std::string_view xml) {
    if (!page) return std::string("bitmap font without a page texture");
    pugi::xml_document doc;
    // pugixml copies the buffer here, so the caller's text need not outlive the call or end in a
    // null.
    auto parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        return std::string("bitmap font XML: ") + parsed.description() + " at offset " + std::to_string(parsed.offset);
    }
    if (!detail::xmlDepthWithin(doc)) {
        return "bitmap font XML: nested deeper than " + std::to_string(detail::kMaxXmlDepth) + " levels";
    }
    auto fontNode = doc.child("font");
    // Looking up a child of a missing node gives another empty node, so these chained lookups need
    // only the single test below.
    auto info = fontNode.child("info");
    auto common = fontNode.child("common");
    if (!fontNode || !info || !common) return std::string("bitmap font XML: needs <font>, <info> and <common>");
    // BMFont writes whole numbers only; an optional attribute that is absent counts 0.
    std::string bad;
    // Keeps the first error only and returns the fallback, so callers can read a whole group and
    // test bad once. They must test it before trusting what they read.
    auto whole = [&bad](pugi::xml_node node, const char* name, std::int64_t fallback, std::int64_t lo = -kMaxMetric,
                        std::int64_t hi = kMaxMetric) -> std::int64_t {
        if (!node.attribute(name)) return fallback;
        std::optional<std::int64_t> v = detail::xmlWhole(node.attribute(name), lo, hi);
        if (!v && bad.empty())
            bad = std::string("bitmap font XML: <") + node.name() + "> " + name + "=\"" + node.attribute(name).value() +
                  "\" is not a whole number in range";
        return v.value_or(fallback);
    };
    // An unreadable count comes back as 1 and passes here; the test of bad further down still
    // refuses it.
    if (whole(common, "pages", 1) > 1) return std::string("bitmap font XML: only one page is supported");

    auto font = std::make_shared<BitmapFont>();
    font->m_face = info.attribute("face").as_string();
    // BMFont writes negative sizes for "match char height".
    font->m_size = static_cast<float>(std::abs(whole(info, "size", 0)));
    font->m_lineHeight = static_cast<float>(whole(common, "lineHeight", 0));
    font->m_pageFile = fontNode.child("pages").child("page").attribute("file").as_string();
    if (!bad.empty()) return bad;
    if (font->m_size <= 0 || font->m_lineHeight <= 0)
        return std::string("bitmap font XML: size and lineHeight must be positive");

    for (auto node : fontNode.child("chars").children("char")) {
        // Checked by hand because whole() would quietly read a missing attribute as 0.
        if (!node.attribute("id") || !node.attribute("xadvance")) {
            return std::string("bitmap font XML: a <char> lacks id or xadvance");
        }
        if (whole(node, "page", 0) != 0 && bad.empty()) return std::string("bitmap font XML: a glyph on a second page");
        const auto id = static_cast<char32_t>(whole(node, "id", 0, 0, kMaxCodePoint));
        const std::int64_t box[4] = {whole(node, "x", 0), whole(node, "y", 0), whole(node, "width", 0),
                                     whole(node, "height", 0)};
        const float xOffset = static_cast<float>(whole(node, "xoffset", 0));
        const float yOffset = static_cast<float>(whole(node, "yoffset", 0));
        const float xAdvance = static_cast<float>(whole(node, "xadvance", 0));
        if (!bad.empty()) return bad;
        // The sums are taken in 64-bit integers. On a page 256 wide, x 250 with width 6 ends at
        // 256 and fits, while width 10 ends at 260 and is refused.
        if (box[0] < 0 || box[1] < 0 || box[2] < 0 || box[3] < 0 || box[0] + box[2] > page->nativeWidth() ||
            box[1] + box[3] > page->nativeHeight()) {
            return "bitmap font XML: glyph " + std::to_string(id) + " lies outside the page";
        }
        Rectangle region{float(box[0]), float(box[1]), float(box[2]), float(box[3])};
        Glyph glyph;
        // A glyph without area, such as a space, gets no texture but still keeps its advance.
        if (region.width > 0 && region.height > 0) glyph.texture = Texture::subTexture(page, region);
        glyph.xOffset = xOffset;
        glyph.yOffset = yOffset;
        glyph.xAdvance = xAdvance;
        // A repeated id replaces the earlier glyph.
        font->m_glyphs[id] = std::move(glyph);
    }
    if (font->m_glyphs.empty()) return std::string("bitmap font XML: no glyphs");
    for (auto node : fontNode.child("kernings").children("kerning")) {
        const auto first = static_cast<char32_t>(whole(node, "first", 0, 0, kMaxCodePoint));
        const auto second = static_cast<char32_t>(whole(node, "second", 0, 0, kMaxCodePoint));
        const float amount = static_cast<float>(whole(node, "amount", 0));
        if (!bad.empty()) return bad;
        // The key is ordered: a kerning for A then V says nothing about V then A.
        font->m_kernings[{first, second}] = amount;
    }
    return font;
}

// The pointer leads into the font's own table, which does not change after fromXml, so it holds
// while the font lives.
const Glyph* BitmapFont::glyph(char32_t codepoint, float, bool) {
    auto it = m_glyphs.find(codepoint);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(char32_t first, char32_t second, float, bool) {
    auto it = m_kernings.find({first, second});
    return it == m_kernings.end() ? 0 : it->second;
}

}
