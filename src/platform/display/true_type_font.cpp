/*
 * Turns code points into textured glyphs with FreeType and packs their pictures into shared pages.
 * A glyph request looks in the caches first; on a miss it sizes a face, renders the character,
 * reserves a region through place() and copies the coverage there. Both FreeType faces are shared,
 * mutable state: a face holds one pixel size at a time, so metrics, rendering and kerning each
 * select the size just before they read from it. Results, including failures, are kept for the
 * life of the font.
 */
#include "platform/display/true_type_font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kPageSize = 512;
constexpr int kPadding = 1;  // keeps bilinear filtering from picking up a neighbour
constexpr int kMaxPixelSize = 256;

}

// Null members are skipped on destruction, so fromFiles can return at any step and what was opened
// is still released. Faces go before the library, because FT_Done_FreeType also destroys the faces
// that belong to it.
struct TrueTypeFont::Faces {
    FT_Library library = nullptr;
    FT_Face regular = nullptr;
    FT_Face bold = nullptr;
    ~Faces() {
        if (bold) FT_Done_Face(bold);
        if (regular) FT_Done_Face(regular);
        if (library) FT_Done_FreeType(library);
    }
};

TrueTypeFont::TrueTypeFont(std::unique_ptr<Faces> faces) : m_faces(std::move(faces)) {}
// Defined here because unique_ptr needs the complete Faces type to delete it, and the header only
// declares that type.
TrueTypeFont::~TrueTypeFont() = default;

std::variant<std::shared_ptr<TrueTypeFont>, std::string> TrueTypeFont::fromFiles(const std::string& regularPath,
                                                                                 const std::string& boldPath) {
    auto faces = std::make_unique<Faces>();
    if (FT_Init_FreeType(&faces->library) != 0) return std::string("FreeType could not start");
    if (FT_New_Face(faces->library, regularPath.c_str(), 0, &faces->regular) != 0) {
        return "cannot open font " + regularPath;
    }
    if (!boldPath.empty() && FT_New_Face(faces->library, boldPath.c_str(), 0, &faces->bold) != 0) {
        return "cannot open font " + boldPath;
    }
    return std::make_shared<TrueTypeFont>(std::move(faces));
}

float TrueTypeFont::baseSize(float requestedSize) const {
    return static_cast<float>(std::clamp(static_cast<int>(std::lround(requestedSize)), 1, kMaxPixelSize));
}

void* TrueTypeFont::selectFace(bool bold, int pixelSize) {
    FT_Face face = bold && m_faces->bold ? m_faces->bold : m_faces->regular;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    return face;
}

float TrueTypeFont::lineHeight(float baseSize, bool bold) {
    auto face = static_cast<FT_Face>(selectFace(bold, static_cast<int>(baseSize)));
    // FreeType metrics are in 1/64 pixel: a height of 1216 is 19 pixels.
    return static_cast<float>(face->size->metrics.height) / 64.0f;
}

// Fills pages in shelves, left to right and then downwards; a shelf is as tall as its tallest
// padded picture. The returned page pointer holds only until the next page is added, since m_pages
// may then move its elements.
std::pair<TrueTypeFont::Page*, Rectangle> TrueTypeFont::place(int width, int height) {
    int w = width + kPadding * 2, h = height + kPadding * 2;
    if (m_pages.empty() || m_pages.back().shelfY + std::max(h, m_pages.back().shelfHeight) > kPageSize) {
        m_pages.push_back({Texture::fromBitmap(Bitmap(kPageSize, kPageSize, 0x00FFFFFF), false)});
    }
    Page* page = &m_pages.back();
    // With shelfX at 500, a picture 20 wide needs 22 with padding, and 522 passes 512, so a new
    // shelf starts below.
    if (page->shelfX + w > kPageSize) {
        page->shelfY += page->shelfHeight;
        page->shelfX = 0;
        page->shelfHeight = 0;
        // The first check used the old shelf's top, so the lower one must be tested again: from
        // shelfY 480 and shelfHeight 20, a padded height of 22 would end at 522.
        if (page->shelfY + h > kPageSize) {
            m_pages.push_back({Texture::fromBitmap(Bitmap(kPageSize, kPageSize, 0x00FFFFFF), false)});
            page = &m_pages.back();
        }
    }
    Rectangle region{static_cast<float>(page->shelfX + kPadding), static_cast<float>(page->shelfY + kPadding),
                     static_cast<float>(width), static_cast<float>(height)};
    page->shelfX += w;
    page->shelfHeight = std::max(page->shelfHeight, h);
    return {page, region};
}

const Glyph* TrueTypeFont::glyph(char32_t codepoint, float baseSize, bool bold) {
    int pixelSize = static_cast<int>(baseSize);
    // Without a bold face, bold requests use the regular glyph's key, so the same picture is not
    // drawn twice.
    bool useBold = bold && m_faces->bold;
    auto key = std::make_tuple(codepoint, pixelSize, useBold);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return &it->second;
    if (m_missing.count(key)) return nullptr;

    auto face = static_cast<FT_Face>(selectFace(useBold, pixelSize));
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
        m_missing[key] = true;
        return nullptr;
    }
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    float ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    Glyph glyph;
    glyph.xOffset = static_cast<float>(slot->bitmap_left);
    // Converts from FreeType's distance above the baseline to a distance below the line's top:
    // ascender 15 and bitmap_top 11 give 4.
    glyph.yOffset = ascender - static_cast<float>(slot->bitmap_top);
    glyph.xAdvance = static_cast<float>(slot->advance.x) / 64.0f;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // A glyph with no pixels, such as a space, keeps its advance but gets no texture, and so does
    // one over 510 pixels on a side.
    if (w > 0 && h > 0 && w <= kPageSize - 2 * kPadding && h <= kPageSize - 2 * kPadding) {
        auto [page, region] = place(w, h);
        Bitmap& pixels = std::const_pointer_cast<TextureRoot>(page->texture->sharedRoot())->editBitmap();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
                // Mono bitmaps pack eight pixels per byte, highest bit first: x = 10 reads byte 1
                // with mask 0x20.
                std::uint8_t coverage =
                    bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0) : row[x];
                pixels.setPixel(static_cast<int>(region.x) + x, static_cast<int>(region.y) + y,
                                (std::uint32_t{coverage} << 24) | 0xFFFFFF);
            }
        }
        glyph.texture = Texture::subTexture(page->texture, region);
    }
    // Map nodes stay put as the map grows, so pointers handed out earlier remain valid.
    return &m_glyphs.emplace(key, std::move(glyph)).first->second;
}

float TrueTypeFont::kerning(char32_t first, char32_t second, float baseSize, bool bold) {
    FT_Face chosen = bold && m_faces->bold ? m_faces->bold : m_faces->regular;
    if (!FT_HAS_KERNING(chosen)) return 0;  // before resizing the face: most calls end here
    auto face = static_cast<FT_Face>(selectFace(bold, static_cast<int>(baseSize)));
    FT_Vector delta{};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, first), FT_Get_Char_Index(face, second), FT_KERNING_DEFAULT, &delta);
    return static_cast<float>(delta.x) / 64.0f;
}

}
