#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/font.hpp"

namespace platform {

// The fonts text fields can name: bitmap fonts registered by the asset cache under their
// names, and the TrueType system fonts. A name that is not registered falls back to the
// fallback font ("Arial"), so a missing font shows text rather than nothing. Owned by the stage
// and shared with its text fields.
class FontRegistry {
public:
    static constexpr std::string_view kArial = "Arial";
    static constexpr std::string_view kArialBlack = "Arial Black";

    void add(std::string name, std::shared_ptr<Font> font);
    void remove(std::string_view name);
    Font* find(std::string_view name) const;
    bool isBitmapFont(std::string_view name) const;
    // The named font, else the fallback, else null when nothing is registered at all.
    Font* resolve(std::string_view name) const;
    void setFallback(std::string name) { m_fallback = std::move(name); }

    // "Arial" (Liberation Sans, regular and bold) and "Arial Black" (Liberation Sans Bold) from
    // the game's fonts folder; the reason when a file cannot be read.
    std::optional<std::string> addSystemFonts(const std::string& fontsDirectory);

private:
    std::map<std::string, std::shared_ptr<Font>, std::less<>> m_fonts;
    std::string m_fallback{kArial};
};

}
