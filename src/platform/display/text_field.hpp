#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/display_object.hpp"
#include "platform/display/painter.hpp"
#include "platform/display/text_layout.hpp"

namespace platform {

class FontRegistry;

// Text in a box of `width` × `height` points, in a registered font (bitmap or TrueType),
// tinted by its colour (bitmap fonts are usually left white so their own colours show).
// Setting width or height sizes the box, never the scale. The layout is worked out when the
// text is drawn or measured after a change. Its glyphs come from shared pages, so neighbouring
// fields merge into the same draw calls; `batchable` is kept for the toolkit's rule but every
// field is batched by drawing state here.
class TextField : public DisplayObject {
public:
    TextField(std::shared_ptr<FontRegistry> fonts, float width, float height, std::string text = {},
              std::string fontName = "Arial", float fontSize = 12, std::uint32_t color = 0, bool bold = false);

    const std::string& text() const { return m_text; }
    // Virtual: widgets that style by the text (the toolkit's batching rule) see every write.
    virtual void setText(std::string text);
    const std::string& fontName() const { return m_fontName; }
    void setFontName(std::string name);
    // kNativeSize (−1): a bitmap font at the size it was drawn at.
    float fontSize() const { return m_request.size; }
    void setFontSize(float size);
    std::uint32_t color() const { return m_color; }
    void setColor(std::uint32_t rgb) { m_color = rgb; }
    bool bold() const { return m_request.bold; }
    void setBold(bool bold);
    HAlign hAlign() const { return m_request.hAlign; }
    void setHAlign(HAlign align);
    VAlign vAlign() const { return m_request.vAlign; }
    void setVAlign(VAlign align);
    bool autoScale() const { return m_request.autoScale; }
    void setAutoScale(bool on);
    AutoSize autoSize() const { return m_request.autoSize; }
    void setAutoSize(AutoSize mode);
    bool wordWrap() const { return m_request.wordWrap; }
    void setWordWrap(bool on);
    bool batchable() const { return m_batchable; }
    void setBatchable(bool on) { m_batchable = on; }

    void setWidth(float width) override;
    void setHeight(float height) override;
    // The box of the drawn lines, in the field's own space.
    Rectangle textBounds() const;
    // The size the text is drawn at, after auto-scale.
    float drawnSize() const;
    bool isBitmapFont() const;
    const std::shared_ptr<FontRegistry>& fonts() const { return m_fonts; }

    void render(Painter& painter, const Matrix& toStage, float alpha) override;

protected:
    Rectangle localBounds() const override;

private:
    const TextLayoutResult& layout() const;
    void invalidate() { m_dirty = true; }

    std::shared_ptr<FontRegistry> m_fonts;
    std::string m_text;
    std::string m_fontName;
    std::uint32_t m_color;
    bool m_batchable = true;
    mutable TextLayoutRequest m_request;
    mutable TextLayoutResult m_layout;
    mutable bool m_dirty = true;
    mutable bool m_warnedMissingFont = false;
};

}
