#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/display/font.hpp"

namespace platform {

// A font drawn in advance into one texture page, described by BMFont XML:
//   <font><info face size/><common lineHeight base scaleW scaleH pages="1"/>
//     <pages><page id="0" file/></pages>
//     <chars><char id x y width height xoffset yoffset xadvance page/>...</chars>
//     <kernings><kerning first second amount/>...</kernings></font>
// Its glyphs keep their own colours; text fields draw it at its native size unless told
// otherwise, scaling every metric by size / native size.
class BitmapFont final : public Font {
public:
    // A malformed document, a glyph outside the page or a second page gives the reason.
    static std::variant<std::shared_ptr<BitmapFont>, std::string> fromXml(std::shared_ptr<const Texture> page,
                                                                          std::string_view xml);

    const std::string& face() const { return m_face; }
    float nativeSize() const { return m_size; }
    const std::string& pageFile() const { return m_pageFile; }
    std::size_t numGlyphs() const { return m_glyphs.size(); }

    bool isBitmapFont() const override { return true; }
    float baseSize(float) const override { return m_size; }
    float lineHeight(float, bool) override { return m_lineHeight; }
    const Glyph* glyph(char32_t codepoint, float baseSize, bool bold) override;
    float kerning(char32_t first, char32_t second, float baseSize, bool bold) override;

    BitmapFont() = default;

private:
    std::string m_face;
    std::string m_pageFile;
    float m_size = 0;
    float m_lineHeight = 0;
    std::unordered_map<char32_t, Glyph> m_glyphs;
    std::map<std::pair<char32_t, char32_t>, float> m_kernings;
};

}
