#pragma once
#include <cstdint>
#include <string>

#include "platform/display/text_layout.hpp"

namespace lib {

// One text style of a theme: themes keep one per style, clone and adjust them, and build every
// Text from one. `autoSizeH` is what Text applies for the auto-size switch; it starts true
// exactly when the record was made with the horizontal auto-size mode.
struct TextSettings {
    explicit TextSettings(std::string font = "Arial", float size = 18, std::uint32_t color = 0x333333,
                          bool bold = false, platform::HAlign hAlign = platform::HAlign::Center,
                          platform::VAlign vAlign = platform::VAlign::Center, bool autoScale = true,
                          platform::AutoSize autoSize = platform::AutoSize::None, bool autoBatchable = true)
        : font(std::move(font)),
          size(size),
          color(color),
          bold(bold),
          hAlign(hAlign),
          vAlign(vAlign),
          autoScale(autoScale),
          autoSize(autoSize),
          autoSizeH(autoSize == platform::AutoSize::Horizontal),
          autoBatchable(autoBatchable) {}

    TextSettings clone() const { return *this; }
    friend bool operator==(const TextSettings&, const TextSettings&) = default;

    std::string font;
    float size;
    std::uint32_t color;
    bool bold;
    platform::HAlign hAlign;
    platform::VAlign vAlign;
    bool autoScale;
    platform::AutoSize autoSize;
    bool autoSizeH;
    bool autoBatchable;
    int width = 0;  // 0 keeps the field's own
    int height = 0;
};

}
