/*
 * Maps names to shared fonts and hands them out as plain pointers that carry no ownership. An
 * exact lookup yields null for an unknown name, while resolving tries the fallback name as well.
 */
#include "platform/display/font_registry.hpp"

#include "platform/display/true_type_font.hpp"

namespace platform {

void FontRegistry::add(std::string name, std::shared_ptr<Font> font) {
    // A null font is ignored, so a stored entry is never null; a name already in use gets the new
    // font.
    if (font) m_fonts[std::move(name)] = std::move(font);
}

void FontRegistry::remove(std::string_view name) {
    if (auto it = m_fonts.find(name); it != m_fonts.end()) m_fonts.erase(it);
}

Font* FontRegistry::find(std::string_view name) const {
    auto it = m_fonts.find(name);
    return it == m_fonts.end() ? nullptr : it->second.get();
}

bool FontRegistry::isBitmapFont(std::string_view name) const {
    // Uses the exact lookup, so an unregistered name answers false even if the fallback is a
    // bitmap font.
    Font* font = find(name);
    return font && font->isBitmapFont();
}

Font* FontRegistry::resolve(std::string_view name) const {
    if (Font* font = find(name)) return font;
    return find(m_fallback);
}

std::optional<std::string> FontRegistry::addSystemFonts(const std::string& fontsDirectory) {
    std::string regular = fontsDirectory + "/LiberationSans-Regular.ttf";
    std::string bold = fontsDirectory + "/LiberationSans-Bold.ttf";
    auto arial = TrueTypeFont::fromFiles(regular, bold);
    if (auto* error = std::get_if<std::string>(&arial)) return *error;
    // Both fonts are loaded before either is registered, so a failed read leaves the registry as
    // it was.
    auto black = TrueTypeFont::fromFiles(bold);
    if (auto* error = std::get_if<std::string>(&black)) return *error;
    add(std::string(kArial), std::get<std::shared_ptr<TrueTypeFont>>(arial));
    add(std::string(kArialBlack), std::get<std::shared_ptr<TrueTypeFont>>(black));
    return std::nullopt;
}

}
