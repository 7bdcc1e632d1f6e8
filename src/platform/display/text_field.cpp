/*
 * Draws and measures one block of text from a cached layout. Setters that affect placement store
 * the new value and mark the cache stale; the next measurement or render goes through layout(),
 * which finds the font by name, runs layoutText and keeps the result until another change. Bounds
 * and drawing read that same result, so they agree on where the text is. Colour stays out of the
 * layout and is applied while rendering.
 */
#include "platform/display/text_field.hpp"

#include "platform/display/display_log.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/display/quad.hpp"
#include "platform/display/texture.hpp"

namespace platform {

// A null registry is replaced by a new one of the field's own, so the other methods can use
// m_fonts without a check.
TextField::TextField(std::shared_ptr<FontRegistry> fonts, float width, float height, std::string text,
                     std::string fontName, float fontSize, std::uint32_t color, bool bold)
    : m_fonts(fonts ? std::move(fonts) : std::make_shared<FontRegistry>()),
      m_text(std::move(text)),
      m_fontName(std::move(fontName)),
      m_color(color) {
    m_request.boxWidth = width;
    m_request.boxHeight = height;
    m_request.size = fontSize;
    m_request.bold = bold;
}

void TextField::setText(std::string text) {
    // Writing equal text keeps the cached layout, so a caller may set it every frame at little
    // cost.
    if (text == m_text) return;
    m_text = std::move(text);
    invalidate();
}

void TextField::setFontName(std::string name) {
    if (name == m_fontName) return;
    m_fontName = std::move(name);
    // The warning is logged once per font name, so a new name may log again.
    m_warnedMissingFont = false;
    invalidate();
}

void TextField::setFontSize(float size) {
    m_request.size = size;
    invalidate();
}

void TextField::setBold(bool bold) {
    m_request.bold = bold;
    invalidate();
}

void TextField::setHAlign(HAlign align) {
    m_request.hAlign = align;
    invalidate();
}

void TextField::setVAlign(VAlign align) {
    m_request.vAlign = align;
    invalidate();
}

void TextField::setAutoScale(bool on) {
    m_request.autoScale = on;
    invalidate();
}

void TextField::setAutoSize(AutoSize mode) {
    m_request.autoSize = mode;
    invalidate();
}

void TextField::setWordWrap(bool on) {
    m_request.wordWrap = on;
    invalidate();
}

void TextField::setWidth(float width) {
    m_request.boxWidth = std::max(0.0f, width);
    invalidate();
}

void TextField::setHeight(float height) {
    m_request.boxHeight = std::max(0.0f, height);
    invalidate();
}

bool TextField::isBitmapFont() const { return m_fonts->isBitmapFont(m_fontName); }

const TextLayoutResult& TextField::layout() const {
    if (!m_dirty) return m_layout;
    // Cleared before the lookup, so a missing font is cached like any other result.
    m_dirty = false;
    Font* font = m_fonts->resolve(m_fontName);
    if (!font) {
        if (!m_warnedMissingFont) {
            m_warnedMissingFont = true;
            displayLog("text", "no font \"" + m_fontName + "\" and no fallback: text not drawn");
        }
        m_layout = {};
        m_layout.width = m_request.boxWidth;
        m_layout.height = m_request.boxHeight;
        return m_layout;
    }
    m_layout = layoutText(*font, m_text, m_request);
    return m_layout;
}

Rectangle TextField::textBounds() const { return layout().textBounds; }
float TextField::drawnSize() const { return layout().size; }

Rectangle TextField::localBounds() const {
    const auto& l = layout();
    return {0, 0, l.width, l.height};
}

void TextField::render(Painter& painter, const Matrix& toStage, float alpha) {
    const auto& placed = layout().glyphs;
    // Also covers a missing font: that layout holds no glyphs, so the font is not dereferenced
    // below.
    if (placed.empty()) return;
    TextureSmoothing smoothing = m_fonts->resolve(m_fontName)->smoothing();
    LocalQuad q;
    std::uint32_t tint = m_color & 0xFFFFFF;
    q.colors = {tint, tint, tint, tint};
    for (const auto& glyph : placed) {
        const Rectangle& r = glyph.rect;
        // Corners run top-left, top-right, bottom-left, bottom-right; the UVs below must keep this
        // order or the glyph comes out flipped.
        q.positions = {Point{r.x, r.y}, Point{r.right(), r.y}, Point{r.x, r.bottom()}, Point{r.right(), r.bottom()}};
        Rectangle uv = glyph.texture->uv();
        q.uvs = {Point{uv.x, uv.y}, Point{uv.right(), uv.y}, Point{uv.x, uv.bottom()}, Point{uv.right(), uv.bottom()}};
        q.paint(painter, toStage, alpha, &glyph.texture->root(), smoothing);
    }
}

}
