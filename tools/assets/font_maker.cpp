// Draws a TrueType font into a bitmap font, the BMFont XML + PNG page that BitmapFont reads:
//   tool_font_maker --font <file.ttf> --size <px> --out <dir/name> [--face <name>] [--color RRGGBB]
//                   [--color2 RRGGBB] [--outline N --outline-color RRGGBB] [--shadow N --shadow-color RRGGBB]
//                   [--loader-advance A --loader-offset B] [--tight 1]
// --color2 fades the fill from --color at the top of the line to --color2 at its foot (the
// chrome and gold looks); --outline rings every glyph, --shadow drops that ring N pixels lower.
// --loader-advance/--loader-offset name the shifts the game applies when it registers the font,
// so the description is written with them undone. --tight crops the page to the glyphs, for
// fonts whose page is packed into a texture atlas as one region.
// The glyphs cover the game's five languages (en, fr, de, pt, es): printable ASCII, Latin-1
// (accents, « », ¿ ¡, ß), the euro sign and the typographic quotes and dashes.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/bitmap_codec.hpp"

namespace {

// Gives 95 ASCII characters, 96 from Latin-1 and 12 others, 203 in all, leaving out the control
// codes 0x7F to 0x9F. The order here is also the order of the char and kerning entries in the XML.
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

// Colours are 0xRRGGBB without alpha, sizes are in pixels. The shadow is the outline's ring moved
// down, so it is painted only when outline is above zero.
struct Style {
    std::uint32_t top = 0xFFFFFF, bottom = 0xFFFFFF;
    int outline = 0;
    std::uint32_t outlineColor = 0x000000;
    int shadow = 0;
    std::uint32_t shadowColor = 0x000000;
};

// Blends each channel linearly, from a at t = 0 to b at t = 1, and leaves the top byte zero. White
// and black at 0.5 give 127.5 per channel, rounded to 128, so 0x808080. A t outside 0..1 could
// push a channel out of its byte, which is why the caller clamps it.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
    auto channel = [&](int shift) {
        double v = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
        return static_cast<std::uint32_t>(std::lround(v)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Paints `colour` at `alpha` (0..1) over the pixel, non-premultiplied "over".
void over(platform::Bitmap& b, int x, int y, std::uint32_t colour, double alpha) {
    // Also keeps the division below sound: with alpha zero over a transparent pixel, oa would be
    // zero.
    if (alpha <= 0) return;
    std::uint32_t under = b.pixel(x, y);
    double ua = (under >> 24) / 255.0;
    double oa = alpha + ua * (1 - alpha);
    auto channel = [&](int shift) {
        // Each colour counts by its own opacity, and dividing by oa brings the sum back to a
        // non-premultiplied value. White at 0.5 over opaque black has oa = 1 and gives 128 per
        // channel; over a fully transparent pixel it stays pure white with alpha 0.5.
        double c = ((colour >> shift) & 0xFF) * alpha + ((under >> shift) & 0xFF) * ua * (1 - alpha);
        return static_cast<std::uint32_t>(std::lround(c / oa)) << shift;
    };
    std::uint32_t rgb = channel(16) | channel(8) | channel(0);
    b.setPixel(x, y, (static_cast<std::uint32_t>(std::lround(oa * 255)) << 24) | rgb);
}

// The glyph's coverage (w x h, 0..255) drawn with the style into a padded picture. `top` is the
// glyph's first row measured from the top of the line, `lineHeight` the line's height, for the fade.
platform::Bitmap paint(const std::vector<std::uint8_t>& coverage, int w, int h, int top, int lineHeight,
                       const Style& style) {
    const int o = style.outline, sh = style.shadow;
    // The outline needs room on all four sides, the shadow only below. A 10 x 12 glyph with
    // outline 2 and shadow 3 gives a 14 x 19 picture, with the glyph's own corner at (2, 2).
    const int W = w + 2 * o, H = h + 2 * o + sh;
    platform::Bitmap out(W, H, 0);
    // Reads as empty outside the glyph, so the ring search and the padded border need no bounds
    // checks of their own.
    auto cov = [&](int x, int y) -> double {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return coverage[static_cast<std::size_t>(y * w + x)] / 255.0;
    };
    std::vector<double> ring(static_cast<std::size_t>(W * H), 0);
    // For each pixel, takes the strongest weighted coverage found within the outline's reach. The
    // pixel itself is part of that search, so the ring is a filled, widened silhouette and not a
    // hollow band; the fill painted later covers its middle. The work grows with the square of the
    // outline width.
    if (o > 0) {
        const double reach = o + 0.5;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                double best = 0;
                for (int dy = -o; dy <= o; ++dy) {
                    for (int dx = -o; dx <= o; ++dx) {
                        double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
                        if (d > reach) continue;
                        // Full weight up to a distance of o, then a falling edge that softens the
                        // rim. With o = 2 the reach is 2.5: the offset (2, 1) lies 2.24 away and
                        // weighs about 0.76, while (2, 2) lies 2.83 away and was skipped.
                        double weight = std::min(1.0, reach - d + 0.5);
                        best = std::max(best, cov(x - o + dx, y - o + dy) * weight);
                    }
                }
                ring[static_cast<std::size_t>(y * W + x)] = best;
            }
        }
    }
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Painted from back to front: shadow, outline, fill. The shadow reads the ring sh rows
            // higher, and the test on y keeps that index from going negative.
            if (sh > 0 && o > 0 && y >= sh)
                over(out, x, y, style.shadowColor, ring[static_cast<std::size_t>((y - sh) * W + x)]);
            if (o > 0) over(out, x, y, style.outlineColor, ring[static_cast<std::size_t>(y * W + x)]);
            double c = cov(x - o, y - o);
            if (c > 0) {
                // The fade runs over the whole line and not over each glyph, so neighbouring
                // letters match in colour at the same height. With top 6 and a line height of 40,
                // glyph row 14 is at 20 / 40 = 0.5. The clamp covers glyphs that rise above the
                // line's top or hang below its foot.
                double t = std::clamp((top + y - o) / static_cast<double>(std::max(1, lineHeight)), 0.0, 1.0);
                over(out, x, y, mix(style.top, style.bottom, t), c);
            }
        }
    }
    return out;
}

// Offsets and advance are final BMFont values, with the outline's padding and the loader's shifts
// already taken in. x and y stay zero until packing succeeds.
struct GlyphPicture {
    char32_t id;
    platform::Bitmap bitmap;
    int xOffset, yOffset, xAdvance;
    int x = 0, y = 0;
};

}

int main(int argc, char** argv) {
    std::string fontPath, out, face;
    int size = 32;
    std::uint32_t color = 0xFFFFFF;
    Style style;
    bool fade = false, tight = false;
    int loaderAdvance = 0, loaderOffset = 0;
    auto hex = [](const char* text) { return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16)); };
    // Options are read strictly in pairs, so even a switch such as --tight needs a value. An
    // unknown name is passed over together with its value, and a last name without a value is not
    // read.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--font") fontPath = argv[i + 1];
        else if (arg == "--size") size = std::stoi(argv[i + 1]);
        else if (arg == "--out") out = argv[i + 1];
        else if (arg == "--face") face = argv[i + 1];
        else if (arg == "--color") color = hex(argv[i + 1]);
        else if (arg == "--color2") {
            style.bottom = hex(argv[i + 1]);
            fade = true;
        } else if (arg == "--outline") style.outline = std::max(0, std::stoi(argv[i + 1]));
        else if (arg == "--outline-color") style.outlineColor = hex(argv[i + 1]);
        else if (arg == "--shadow") style.shadow = std::max(0, std::stoi(argv[i + 1]));
        else if (arg == "--shadow-color") style.shadowColor = hex(argv[i + 1]);
        else if (arg == "--loader-advance") loaderAdvance = std::stoi(argv[i + 1]);
        else if (arg == "--loader-offset") loaderOffset = std::stoi(argv[i + 1]);
        else if (arg == "--tight") tight = std::stoi(argv[i + 1]) != 0;
    }
    if (fontPath.empty() || out.empty() || size <= 0) {
        std::fprintf(stderr,
                     "usage: tool_font_maker --font <file.ttf> --size <px> --out <dir/name> [--face <name>] "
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
    // FreeType gives these metrics in 1/64 pixel, so an ascender of 1856 becomes 29 whole pixels.
    int ascender = static_cast<int>(ft->size->metrics.ascender / 64);
    int lineHeight = static_cast<int>(ft->size->metrics.height / 64);
    style.top = color & 0xFFFFFF;
    // Done after all options are read, so --color and --color2 may come in either order. Without
    // --color2 both ends are equal and the fade comes out as one flat colour.
    if (!fade) style.bottom = style.top;
    const bool styled = fade || style.outline > 0;
    const int pad = style.outline;
    // Has to come before the glyph loop, because paint() measures the fade against this taller
    // line.
    if (styled) lineHeight += 2 * pad + style.shadow;

    std::vector<GlyphPicture> glyphs;
    for (char32_t c : charset()) {
        FT_UInt index = FT_Get_Char_Index(ft, c);
        // Index 0 means the font has no such character. Skipped characters never enter glyphs, so
        // they are missing from the page, the count and the kernings alike.
        if (index == 0 || FT_Load_Glyph(ft, index, FT_LOAD_RENDER) != 0) {
            std::fprintf(stderr, "font_maker: no glyph U+%04X, skipped\n", static_cast<unsigned>(c));
            continue;
        }
        // This bitmap belongs to the face's glyph slot and the next FT_Load_Glyph replaces it, so
        // its pixels are copied out within this pass.
        const FT_Bitmap& bm = ft->glyph->bitmap;
        const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        // bitmap_top counts upwards from the baseline, while top counts down from the line's top:
        // ascender 29 and bitmap_top 22 give 7. It is negative for a glyph taller than the
        // ascender.
        const int top = ascender - ft->glyph->bitmap_top;
        // The outline moves the picture's corner left and up by pad, and the advance grows by pad
        // once. With bitmap_left 1, pad 2, an advance of 20 pixels and loaderAdvance 1, xOffset is
        // -1 and xAdvance 21.
        GlyphPicture g{c, platform::Bitmap(w, h, 0), ft->glyph->bitmap_left - pad, top - pad - loaderOffset,
                       static_cast<int>(ft->glyph->advance.x / 64) + pad - loaderAdvance};
        // A glyph without pixels, such as the space, skips painting and keeps its empty picture,
        // but is still listed for its advance.
        if (styled && w > 0 && h > 0) {
            std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w * h));
            for (int y = 0; y < h; ++y) {
                // Rows in FreeType's buffer are pitch bytes apart, which may be more than the
                // width; coverage is packed tightly because paint() indexes it by w.
                for (int x = 0; x < w; ++x) coverage[static_cast<std::size_t>(y * w + x)] = bm.buffer[y * bm.pitch + x];
            }
            g.bitmap = paint(coverage, w, h, top, lineHeight, style);
        } else {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    std::uint32_t coverage = bm.buffer[y * bm.pitch + x];
                    g.bitmap.setPixel(x, y, (coverage << 24) | (color & 0xFFFFFF));
                }
            }
        }
        glyphs.push_back(std::move(g));
    }

    int page = 64;
    for (;; page *= 2) {
        // Pages double from 64, and 4096 is still tried; the limit is met only when the next size
        // would be 8192.
        if (page > 4096) {
            std::fprintf(stderr, "font_maker: the glyphs do not fit a 4096 page\n");
            return 1;
        }
        std::vector<stbrp_rect> rects(glyphs.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            rects[i] = {};
            rects[i].id = static_cast<int>(i);
            // Two extra pixels with the glyph placed one in from the corner leave an empty pixel
            // on every side, so scaled drawing does not pick up a neighbour's edge.
            rects[i].w = glyphs[i].bitmap.width + 2;
            rects[i].h = glyphs[i].bitmap.height + 2;
        }
        std::vector<stbrp_node> nodes(static_cast<std::size_t>(page));
        stbrp_context context;
        // With as many nodes as the page is wide, stb_rect_pack can work at full width resolution.
        stbrp_init_target(&context, page, page, nodes.data(), page);
        if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) continue;
        for (const auto& r : rects) {
            glyphs[static_cast<std::size_t>(r.id)].x = r.x + 1;
            glyphs[static_cast<std::size_t>(r.id)].y = r.y + 1;
        }
        break;
    }
    int pageW = page, pageH = page;
    if (tight) {
        pageW = pageH = 1;
        for (const auto& g : glyphs) {
            // The last term keeps the empty margin after the outermost glyph: x = 1 and width 10
            // give a page 12 wide. Coordinates stay valid because only empty space to the right
            // and below is cut.
            pageW = std::max(pageW, g.x + g.bitmap.width + 1);
            pageH = std::max(pageH, g.y + g.bitmap.height + 1);
        }
    }
    // Alpha is zero but the colour is the fill's, so filtering between a glyph's edge and the
    // background does not mix in black.
    platform::Bitmap pageBitmap(pageW, pageH, color & 0xFFFFFF);
    for (const auto& g : glyphs) {
        for (int y = 0; y < g.bitmap.height; ++y) {
            for (int x = 0; x < g.bitmap.width; ++x) pageBitmap.setPixel(g.x + x, g.y + y, g.bitmap.pixel(x, y));
        }
    }
    // Only the file name goes into the XML, since the page is written beside it: "fonts/big" gives
    // "big.png".
    std::string pageName = std::filesystem::path(out).filename().string() + ".png";
    std::string error;
    if (!platform::saveBitmapPng(pageBitmap, out + ".png", &error)) {
        std::fprintf(stderr, "font_maker: %s\n", error.c_str());
        return 1;
    }

    std::ofstream xml(out + ".xml");
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n";
    xml << "  <info face=\"" << face << "\" size=\"" << size
        << "\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\"/>\n";
    xml << "  <common lineHeight=\"" << lineHeight << "\" base=\"" << ascender << "\" scaleW=\"" << pageW
        << "\" scaleH=\"" << pageH << "\" pages=\"1\" packed=\"0\"/>\n";
    xml << "  <pages>\n    <page id=\"0\" file=\"" << pageName << "\"/>\n  </pages>\n";
    xml << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (const auto& g : glyphs) {
        xml << "    <char id=\"" << static_cast<unsigned>(g.id) << "\" x=\"" << g.x << "\" y=\"" << g.y << "\" width=\""
            << g.bitmap.width << "\" height=\"" << g.bitmap.height << "\" xoffset=\"" << g.xOffset << "\" yoffset=\""
            << g.yOffset << "\" xadvance=\"" << g.xAdvance << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    xml << "  </chars>\n";
    // Collected first because the count attribute is written ahead of the entries.
    std::vector<std::string> kernings;
    if (FT_HAS_KERNING(ft)) {
        // Tries every ordered pair, since the kerning of "AV" and "VA" can differ; a full set of
        // 203 glyphs makes 41209 lookups.
        for (const auto& a : glyphs) {
            for (const auto& b : glyphs) {
                FT_Vector delta{};
                FT_Get_Kerning(ft, FT_Get_Char_Index(ft, a.id), FT_Get_Char_Index(ft, b.id), FT_KERNING_DEFAULT,
                               &delta);
                // Amounts are also in 1/64 pixel, so -64 is written as -1 and a pair that comes to
                // no whole pixel is left out.
                if (delta.x / 64 == 0) continue;
                kernings.push_back("    <kerning first=\"" + std::to_string(a.id) + "\" second=\"" +
                                   std::to_string(b.id) + "\" amount=\"" + std::to_string(delta.x / 64) + "\"/>\n");
            }
        }
    }
    xml << "  <kernings count=\"" << kernings.size() << "\">\n";
    for (const auto& k : kernings) xml << k;
    xml << "  </kernings>\n</font>\n";
    // The face is released before the library that owns it, and only after the kerning lookups
    // that still need it.
    FT_Done_Face(ft);
    FT_Done_FreeType(library);
    std::printf("font_maker: %zu glyphs, %zu kernings, page %d × %d\n", glyphs.size(), kernings.size(), pageW, pageH);
    return xml ? 0 : 1;
}
