/*
 * Turns UTF-8 text into placed glyph rectangles in two stages. The first picks a size: each
 * candidate gets a base size, scale and line height, and its broken lines are tested against the
 * box, stepping down only under auto-scale. The second aligns the chosen lines and moves a pen
 * along each. Both must apply the same advance and kerning, or the drawn text would no longer
 * match the widths it was wrapped and aligned by.
 */
#include "platform/display/text_layout.hpp"

#include <limits>

#include "platform/display/detail/utf8.hpp"
#include "platform/display/font.hpp"

namespace platform {
namespace {

// Slack in points, so rounding in summed advances does not wrap or shrink text that fits exactly.
constexpr float kFitSlack = 0.01f;

struct Line {
    std::size_t begin;
    std::size_t end;  // one past the last character, newline excluded
    float width = 0;  // trailing blanks excluded
};

// Asks the font at the base size and scales the answers to final points. It keeps references to
// the font and text, so it must not outlive them.
class Measurer {
public:
    Measurer(Font& font, const std::u32string& text, float base, float scale, bool bold)
        : m_font(font), m_text(text), m_base(base), m_scale(scale), m_bold(bold) {}

    const Glyph* glyph(char32_t c) const {
        const Glyph* g = m_font.glyph(c, m_base, m_bold);
        return g ? g : m_font.glyph(U'?', m_base, m_bold);
    }
    // Advance of character `i`, kerning against the previous one of the same line included.
    float advance(std::size_t i, std::size_t lineBegin) const {
        const Glyph* g = glyph(m_text[i]);
        if (!g) return 0;
        float kern = i > lineBegin ? m_font.kerning(m_text[i - 1], m_text[i], m_base, m_bold) : 0;
        return (g->xAdvance + kern) * m_scale;
    }
    // Dropping trailing spaces keeps them from shifting centred or right-aligned lines, or making
    // a line count as too wide.
    float width(std::size_t begin, std::size_t end) const {
        while (end > begin && m_text[end - 1] == U' ') --end;
        float w = 0;
        for (std::size_t i = begin; i < end; ++i) w += advance(i, begin);
        return w;
    }

private:
    Font& m_font;
    const std::u32string& m_text;
    float m_base;
    float m_scale;
    bool m_bold;
};

std::vector<Line> breakLines(const std::u32string& text, const Measurer& m, bool wrap, float maxWidth) {
    std::vector<Line> lines;
    // Empty text has no lines, whereas text ending in a newline gets a last empty line that counts
    // towards the height.
    if (text.empty()) return lines;
    std::size_t start = 0;
    std::size_t lastSpace = std::u32string::npos;
    float x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U'\n') {
            lines.push_back({start, i});
            start = i + 1;
            lastSpace = std::u32string::npos;
            x = 0;
            continue;
        }
        float adv = m.advance(i, start);
        // A space never causes a break itself, and a word with no usable space before it is left
        // whole and overflows.
        if (wrap && c != U' ' && x + adv > maxWidth + kFitSlack && lastSpace != std::u32string::npos &&
            lastSpace > start) {
            lines.push_back({start, lastSpace});
            start = lastSpace + 1;
            lastSpace = std::u32string::npos;
            // Remeasured rather than subtracted, because the first character of the new line loses
            // its kerning.
            x = m.width(start, i) + m.advance(i, start);
            continue;
        }
        if (c == U' ') lastSpace = i;
        x += adv;
    }
    lines.push_back({start, text.size()});
    for (auto& line : lines) line.width = m.width(line.begin, line.end);
    return lines;
}

}

TextLayoutResult layoutText(Font& font, std::string_view utf8, const TextLayoutRequest& r) {
    std::u32string text = detail::decodeUtf8(utf8);
    bool growWidth = r.autoSize == AutoSize::Horizontal || r.autoSize == AutoSize::Both;
    bool growHeight = r.autoSize == AutoSize::Vertical || r.autoSize == AutoSize::Both;
    constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    // A side that grows has no limit, so it cannot force a smaller size; growing sideways also
    // turns wrapping off.
    float maxWidth = growWidth ? kUnlimited : r.boxWidth;
    float maxHeight = growHeight ? kUnlimited : r.boxHeight;

    float size = r.size;
    if (size <= 0) size = font.isBitmapFont() ? font.baseSize(12) : 12;
    std::vector<Line> lines;
    float base = 0, scale = 1, lineHeight = 0;
    while (true) {
        base = font.baseSize(size);
        scale = size / base;
        lineHeight = font.lineHeight(base, r.bold) * scale;
        Measurer m(font, text, base, scale, r.bold);
        lines = breakLines(text, m, r.wordWrap && !growWidth, maxWidth);
        bool fits = static_cast<float>(lines.size()) * lineHeight <= maxHeight + kFitSlack;
        for (const auto& line : lines) fits = fits && line.width <= maxWidth + kFitSlack;
        // Tested after the layout, so lines, base and scale belong to the size that is kept even
        // if nothing fits. Starting at 2.5, the loop can try 1.5 and 0.5, then stops.
        if (!r.autoScale || fits || size <= 1) break;
        size -= 1;
    }

    TextLayoutResult result;
    result.size = size;
    result.numLines = static_cast<int>(lines.size());
    float widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.width);
    float totalHeight = static_cast<float>(lines.size()) * lineHeight;
    result.width = growWidth ? widest : r.boxWidth;
    result.height = growHeight ? totalHeight : r.boxHeight;

    float y = 0;
    // Negative when the text is taller than the box: 30 points of text in 20 start at -5 and spill
    // equally above and below.
    if (r.vAlign == VAlign::Center) y = (result.height - totalHeight) / 2;
    else if (r.vAlign == VAlign::Bottom) y = result.height - totalHeight;

    Measurer m(font, text, base, scale, r.bold);
    std::optional<Rectangle> bounds;
    for (const auto& line : lines) {
        float x = 0;
        if (r.hAlign == HAlign::Center) x = (result.width - line.width) / 2;
        else if (r.hAlign == HAlign::Right) x = result.width - line.width;
        Rectangle box{x, y, line.width, lineHeight};
        bounds = bounds ? bounds->united(box) : box;
        float pen = x;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph* g = m.glyph(text[i]);
            if (!g) continue;
            float kern = i > line.begin ? font.kerning(text[i - 1], text[i], base, r.bold) * scale : 0;
            pen += kern;
            // A glyph without a texture draws nothing but still moves the pen.
            if (g->texture) {
                result.glyphs.push_back({g->texture.get(),
                                         {pen + g->xOffset * scale, y + g->yOffset * scale, g->texture->width() * scale,
                                          g->texture->height() * scale}});
            }
            pen += g->xAdvance * scale;
        }
        y += lineHeight;
    }
    result.textBounds = bounds.value_or(Rectangle{});
    return result;
}

}
