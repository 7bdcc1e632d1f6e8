// Draws a TrueType font into a bitmap font, the BMFont XML + PNG page that BitmapFont reads:
//   tool_font_maker --font <file.ttf> --size <px> --out <dir/name> [--face <name>] [--color RRGGBB]
// The glyphs cover the game's five languages (en, fr, de, pt, es): printable ASCII, Latin-1
// (accents, « », ¿ ¡, ß), the euro sign and the typographic quotes and dashes.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb_rect_pack.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/bitmap_codec.hpp"

namespace {

std::vector<char32_t> charset() {
    std::vector<char32_t> chars;
    for (char32_t c = 0x20; c <= 0x7E; ++c) chars.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) chars.push_back(c);
    for (char32_t c : {U'\u20AC', U'\u2018', U'\u2019', U'\u201A', U'\u201C', U'\u201D', U'\u201E', U'\u2013',
                       U'\u2014', U'\u2026', U'\u0152', U'\u0153'}) {
        chars.push_back(c);
    }
    return chars;
}

struct GlyphPicture {
    char32_t id;
    platform::Bitmap bitmap;
    int xOffset, yOffset, xAdvance;
    int x = 0, y = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::string fontPath, out, face;
    int size = 32;
    std::uint32_t color = 0xFFFFFF;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--font") fontPath = argv[i + 1];
        else if (arg == "--size") size = std::stoi(argv[i + 1]);
        else if (arg == "--out") out = argv[i + 1];
        else if (arg == "--face") face = argv[i + 1];
        else if (arg == "--color") color = static_cast<std::uint32_t>(std::stoul(argv[i + 1], nullptr, 16));
    }
    if (fontPath.empty() || out.empty() || size <= 0) {
        std::fprintf(stderr, "usage: tool_font_maker --font <file.ttf> --size <px> --out <dir/name> [--face <name>] "
                             "[--color RRGGBB]\n");
        return 2;
    }
    FT_Library library;
    FT_Face ft;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontPath.c_str(), 0, &ft) != 0) {
        std::fprintf(stderr, "font_maker: cannot open %s\n", fontPath.c_str());
        return 1;
    }
    FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(size));
    if (face.empty()) face = ft->family_name ? ft->family_name : "font";
    int ascender = static_cast<int>(ft->size->metrics.ascender / 64);
    int lineHeight = static_cast<int>(ft->size->metrics.height / 64);

    std::vector<GlyphPicture> glyphs;
    for (char32_t c : charset()) {
        FT_UInt index = FT_Get_Char_Index(ft, c);
        if (index == 0 || FT_Load_Glyph(ft, index, FT_LOAD_RENDER) != 0) {
            std::fprintf(stderr, "font_maker: no glyph U+%04X, skipped\n", static_cast<unsigned>(c));
            continue;
        }
        const FT_Bitmap& bm = ft->glyph->bitmap;
        GlyphPicture g{c, platform::Bitmap(static_cast<int>(bm.width), static_cast<int>(bm.rows), 0),
                       ft->glyph->bitmap_left, ascender - ft->glyph->bitmap_top,
                       static_cast<int>(ft->glyph->advance.x / 64)};
        for (int y = 0; y < static_cast<int>(bm.rows); ++y) {
            for (int x = 0; x < static_cast<int>(bm.width); ++x) {
                std::uint32_t coverage = bm.buffer[y * bm.pitch + x];
                g.bitmap.setPixel(x, y, (coverage << 24) | (color & 0xFFFFFF));
            }
        }
        glyphs.push_back(std::move(g));
    }

    int page = 64;
    for (;; page *= 2) {
        if (page > 4096) {
            std::fprintf(stderr, "font_maker: the glyphs do not fit a 4096 page\n");
            return 1;
        }
        std::vector<stbrp_rect> rects(glyphs.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            rects[i] = {};
            rects[i].id = static_cast<int>(i);
            rects[i].w = glyphs[i].bitmap.width + 2;
            rects[i].h = glyphs[i].bitmap.height + 2;
        }
        std::vector<stbrp_node> nodes(static_cast<std::size_t>(page));
        stbrp_context context;
        stbrp_init_target(&context, page, page, nodes.data(), page);
        if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) continue;
        for (const auto& r : rects) {
            glyphs[static_cast<std::size_t>(r.id)].x = r.x + 1;
            glyphs[static_cast<std::size_t>(r.id)].y = r.y + 1;
        }
        break;
    }
    platform::Bitmap pageBitmap(page, page, color & 0xFFFFFF);
    for (const auto& g : glyphs) {
        for (int y = 0; y < g.bitmap.height; ++y) {
            for (int x = 0; x < g.bitmap.width; ++x) pageBitmap.setPixel(g.x + x, g.y + y, g.bitmap.pixel(x, y));
        }
    }
    std::string pageName = std::filesystem::path(out).filename().string() + ".png";
    std::string error;
    if (!platform::saveBitmapPng(pageBitmap, out + ".png", &error)) {
        std::fprintf(stderr, "font_maker: %s\n", error.c_str());
        return 1;
    }

    std::ofstream xml(out + ".xml");
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n";
    xml << "  <info face=\"" << face << "\" size=\"" << size << "\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\"/>\n";
    xml << "  <common lineHeight=\"" << lineHeight << "\" base=\"" << ascender << "\" scaleW=\"" << page
        << "\" scaleH=\"" << page << "\" pages=\"1\" packed=\"0\"/>\n";
    xml << "  <pages>\n    <page id=\"0\" file=\"" << pageName << "\"/>\n  </pages>\n";
    xml << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (const auto& g : glyphs) {
        xml << "    <char id=\"" << static_cast<unsigned>(g.id) << "\" x=\"" << g.x << "\" y=\"" << g.y
            << "\" width=\"" << g.bitmap.width << "\" height=\"" << g.bitmap.height << "\" xoffset=\"" << g.xOffset
            << "\" yoffset=\"" << g.yOffset << "\" xadvance=\"" << g.xAdvance << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    xml << "  </chars>\n";
    std::vector<std::string> kernings;
    if (FT_HAS_KERNING(ft)) {
        for (const auto& a : glyphs) {
            for (const auto& b : glyphs) {
                FT_Vector delta{};
                FT_Get_Kerning(ft, FT_Get_Char_Index(ft, a.id), FT_Get_Char_Index(ft, b.id), FT_KERNING_DEFAULT, &delta);
                if (delta.x / 64 == 0) continue;
                kernings.push_back("    <kerning first=\"" + std::to_string(a.id) + "\" second=\"" +
                                   std::to_string(b.id) + "\" amount=\"" + std::to_string(delta.x / 64) + "\"/>\n");
            }
        }
    }
    xml << "  <kernings count=\"" << kernings.size() << "\">\n";
    for (const auto& k : kernings) xml << k;
    xml << "  </kernings>\n</font>\n";
    FT_Done_Face(ft);
    FT_Done_FreeType(library);
    std::printf("font_maker: %zu glyphs, %zu kernings, page %d × %d\n", glyphs.size(), kernings.size(), page, page);
    return xml ? 0 : 1;
}
