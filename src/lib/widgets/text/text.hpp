#pragma once
#include <memory>
#include <string>

#include "lib/widgets/text/text_settings.hpp"
#include "platform/display/text_field.hpp"

namespace lib {

// Every GPU-drawn text of the interface: a text field styled from a TextSettings record.
// A registered bitmap font is drawn at its native size in white (its glyphs keep their own
// colours), whatever size and colour were asked; a text is marked batchable only while it is
// shorter than 10 UTF-16 units.
class Text : public platform::TextField {
public:
    Text(std::shared_ptr<platform::FontRegistry> fonts, float width, float height, std::string text = {},
         std::string fontName = "Arial", float fontSize = 16, std::uint32_t color = 0, bool bold = false);

    void setSettings(const TextSettings& settings);
    bool autoSizeH() const;
    void setAutoSizeH(bool on);
    bool autoBatchable() const { return m_autoBatchable; }
    void setAutoBatchable(bool on);
    void setText(std::string text) override;

    // UTF-16 units of a UTF-8 text (the batching rule counts those).
    static std::size_t utf16Length(std::string_view utf8);

private:
    void applyBitmapFontRule();
    void updateBatchable(const std::string& text);

    bool m_autoBatchable = true;
};

}
