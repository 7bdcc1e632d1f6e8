#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/geometry.hpp"

namespace platform {

class Font;
class Texture;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
// Which side of a text field follows its text instead of staying as set.
enum class AutoSize { None, Horizontal, Vertical, Both };

struct TextLayoutRequest {
    float size = 12;  // points; a bitmap font's native size when it is kNativeSize
    bool bold = false;
    float boxWidth = 100;
    float boxHeight = 20;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
    AutoSize autoSize = AutoSize::None;
    bool wordWrap = true;
    // Shrinks the size a point at a time until the text fits the box (or reaches 1 point).
    bool autoScale = false;
};

struct PlacedGlyph {
    const Texture* texture;  // alive as long as the font
    Rectangle rect;          // in the field's space
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    Rectangle textBounds;  // the lines' boxes, in the field's space
    float width = 0;       // the field's size after auto-size
    float height = 0;
    float size = 0;  // the size used, after auto-scale
    int numLines = 0;
};

inline constexpr float kNativeSize = -1;

// Breaks text into lines (at "\n", and at spaces when wrapping) and places its glyphs.
// Missing glyphs show as "?" when the font has one, else they are skipped.
TextLayoutResult layoutText(Font& font, std::string_view utf8, const TextLayoutRequest& request);

}
