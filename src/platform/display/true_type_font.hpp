#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "platform/display/font.hpp"

namespace platform {

// A TrueType font rendered by FreeType on demand: each (glyph, pixel size, face) is drawn once
// into shared glyph pages (512 × 512, white with coverage in alpha, so a tint colours it), so
// many text fields draw from one texture. A bold face is optional; without one, bold text uses
// the regular face.
class TrueTypeFont final : public Font {
public:
    static std::variant<std::shared_ptr<TrueTypeFont>, std::string> fromFiles(const std::string& regularPath,
                                                                              const std::string& boldPath = {});
    ~TrueTypeFont() override;

    bool isBitmapFont() const override { return false; }
    float baseSize(float requestedSize) const override;
    float lineHeight(float baseSize, bool bold) override;
    const Glyph* glyph(char32_t codepoint, float baseSize, bool bold) override;
    float kerning(char32_t first, char32_t second, float baseSize, bool bold) override;

    std::size_t numPages() const { return m_pages.size(); }
    std::size_t numGlyphs() const { return m_glyphs.size(); }

    struct Faces;
    explicit TrueTypeFont(std::unique_ptr<Faces> faces);

private:
    struct Page {
        std::shared_ptr<Texture> texture;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    // Where a w × h picture goes, on the last page or on a new one.
    std::pair<Page*, Rectangle> place(int width, int height);
    void* selectFace(bool bold, int pixelSize);

    std::unique_ptr<Faces> m_faces;
    std::vector<Page> m_pages;
    std::map<std::tuple<char32_t, int, bool>, Glyph> m_glyphs;
    std::map<std::tuple<char32_t, int, bool>, bool> m_missing;
};

}
