/*
 * Styles a text field and keeps two rules on top of it: short texts are marked batchable, and
 * bitmap fonts get a fixed size and colour. Text changes pass through setText, which judges the
 * length first; setSettings applies a whole record and ends with the bitmap font rule.
 */
#include "lib/widgets/text/text.hpp"

namespace lib {

namespace {
constexpr std::size_t kBatchableLength = 10;
}

Text::Text(std::shared_ptr<platform::FontRegistry> fonts, float width, float height, std::string text,
           std::string fontName, float fontSize, std::uint32_t color, bool bold)
    : platform::TextField(std::move(fonts), width, height, {}, std::move(fontName), fontSize, color, bold) {
    setAutoScale(true);
    setText(std::move(text));
    applyBitmapFontRule();
}

// Counts one unit per lead byte and two for a four-byte sequence: "a€" followed by an emoji is 8
// bytes but 4 units.
std::size_t Text::utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        units += (c >= 0xF0) ? 2 : 1;      // a four-byte sequence is a surrogate pair
    }
    return units;
}

void Text::updateBatchable(const std::string& text) {
    setBatchable(m_autoBatchable && utf16Length(text) < kBatchableLength);
}

void Text::setText(std::string text) {
    // The length is judged before the string is moved away.
    updateBatchable(text);
    platform::TextField::setText(std::move(text));
}

void Text::setAutoBatchable(bool on) {
    m_autoBatchable = on;
    updateBatchable(this->text());
}

bool Text::autoSizeH() const { return !autoScale() && autoSize() == platform::AutoSize::Horizontal; }

void Text::setAutoSizeH(bool on) {
    setAutoScale(!on);
    setAutoSize(on ? platform::AutoSize::Horizontal : platform::AutoSize::None);
}

void Text::setSettings(const TextSettings& s) {
    setFontName(s.font);
    setFontSize(s.size);
    setColor(s.color);
    setBold(s.bold);
    setHAlign(s.hAlign);
    setVAlign(s.vAlign);
    setAutoScale(s.autoScale);
    setAutoSize(s.autoSize);
    // Comes after the two calls above because it sets both auto-scale and auto-size again, so
    // autoSizeH has the last word.
    setAutoSizeH(s.autoSizeH);
    setAutoBatchable(s.autoBatchable);
    if (s.width != 0) setWidth(static_cast<float>(s.width));
    if (s.height != 0) setHeight(static_cast<float>(s.height));
    // Has to follow the font, size and colour, which it overrides for a bitmap font.
    applyBitmapFontRule();
}

void Text::applyBitmapFontRule() {
    if (!isBitmapFont()) return;
    setFontSize(platform::kNativeSize);
    setColor(0xFFFFFF);
}

}
