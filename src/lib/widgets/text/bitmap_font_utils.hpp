#pragma once
#include <optional>
#include <string>

namespace lib {

// Rewrites the XML of a bitmap font before the font is built: scaled metrics for another
// screen density, or per-theme spacing fixes. Each returns a new text; the argument is left
// unchanged. Malformed XML is returned as it came, with an error in the log.
struct BitmapFontUtils {
    static std::string scaleFontXML(const std::string& xml, double scale);
    struct Adjust {
        std::optional<int> xadvance;
        std::optional<int> yoffset;
    };
    static std::string adjustXML(const std::string& xml, const Adjust& options);
    static std::string adjustXAdvanceFontXML(const std::string& xml, int delta);
    static std::string adjustYOffsetFontXML(const std::string& xml, int delta);
};

}
