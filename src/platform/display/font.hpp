#pragma once
#include <memory>

#include "platform/display/painter.hpp"
#include "platform/display/texture.hpp"

namespace platform {

// One glyph as a font hands it out: its picture (null for blanks) and where it sits relative
// to the pen, in points at the font's base size (see Font::baseSize).
struct Glyph {
    std::shared_ptr<const Texture> texture;
    float xOffset = 0;  // from the pen to the picture's left edge
    float yOffset = 0;  // from the line's top to the picture's top edge
    float xAdvance = 0;
};

// What text layout needs of a font: glyphs, kerning and line height. Bitmap fonts draw at one
// base size and are scaled; TrueType fonts render each size they are asked for. Fonts are
// shared (the registry and every text field hold them).
class Font {
public:
    virtual ~Font() = default;
    virtual bool isBitmapFont() const = 0;
    // The size that glyph metrics come at for a request of `requestedSize` points.
    virtual float baseSize(float requestedSize) const = 0;
    virtual float lineHeight(float baseSize, bool bold) = 0;
    // Null when the font has no such glyph.
    virtual const Glyph* glyph(char32_t codepoint, float baseSize, bool bold) = 0;
    virtual float kerning(char32_t /*first*/, char32_t /*second*/, float /*baseSize*/, bool /*bold*/) { return 0; }

    // How text fields in this font filter its glyphs (the asset cache asks trilinear for
    // bitmap fonts, whose pages carry mipmaps).
    TextureSmoothing smoothing() const { return m_smoothing; }
    void setSmoothing(TextureSmoothing smoothing) { m_smoothing = smoothing; }

private:
    TextureSmoothing m_smoothing = TextureSmoothing::Bilinear;
};

}
