// The contact sheet of the game's 2D art, drawn through the GL backend offscreen: each atlas
// whole, then each bitmap font writing a line with accents from the five languages. Checked by
// regions (known pictures at their atlas places, every font line inked in its colours) and kept
// as art_contact_sheet.png beside the test; docs/art.png is a copy of it.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "game/view/ui_assets.hpp"
#include "lib/widgets/text/bitmap_font_utils.hpp"
#include "platform/display/bitmap_font.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/display/image.hpp"
#include "platform/display/painter.hpp"
#include "platform/display/quad_renderer_gl.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/text_field.hpp"
#include "platform/display/texture_atlas.hpp"
#include "support/mesa_leak_suppressions.hpp"
#include "support/offscreen_gl.hpp"
#include "support/screenshot_pixels.hpp"

#include "support/asset_files.hpp"

namespace {

namespace ui = game::ui_assets;
using testing_support::Rgb;

constexpr int kWidth = 1100;
constexpr int kHeight = 1340;
constexpr std::uint32_t kBackdrop = 0x808890;

using testing_support::assetPath;
using testing_support::readText;

// One line per font: a few words of each language, with their accents.
constexpr const char* kSample = "Goal! Été, ça «va» · Größe · Ação · ¡Olé! ¿Año? 2€ – “ok”";

class ArtContactSheet : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::openOffscreenWindow({.title = "art", .width = kWidth, .height = kHeight, .vsync = false},
                                             window);
        if (!window) return;
        auto created = platform::QuadRendererGl::create();
        if (auto* error = std::get_if<std::string>(&created)) FAIL() << *error;
        renderer = std::move(std::get<std::unique_ptr<platform::QuadRendererGl>>(created));
    }

    std::shared_ptr<platform::TextureAtlas> atlas(std::string_view name) {
        auto& slot = atlases[std::string(name)];
        if (slot) return slot;
        auto page = platform::Texture::fromFile(assetPath("atlases/" + std::string(name) + ".png"));
        auto texture = std::get<std::shared_ptr<platform::Texture>>(page);
        slot = std::get<std::shared_ptr<platform::TextureAtlas>>(
            platform::TextureAtlas::fromXml(texture, readText(assetPath("atlases/" + std::string(name) + ".xml"))));
        return slot;
    }

    std::unique_ptr<platform::GlWindow> window;
    std::unique_ptr<platform::QuadRendererGl> renderer;
    std::map<std::string, std::shared_ptr<platform::TextureAtlas>> atlases;
};

struct Placed {
    std::string_view atlas;
    float x, y, scale;
};

}

TEST_F(ArtContactSheet, EveryAtlasWholeAndEveryFontInFiveLanguages) {
    if (!window) return;
    auto fonts = std::make_shared<platform::FontRegistry>();
    platform::Stage stage(kWidth, kHeight, fonts);
    auto* backdrop = stage.addChild(std::make_unique<platform::Quad>(kWidth, kHeight));
    backdrop->setColor(kBackdrop);

    // Atlases: main at half size on top; game, dialogs and flags in a row; the shop below.
    const Placed sheets[] = {{ui::kAtlasMain, 10, 10, 0.5f},
                             {ui::kAtlasGame, 10, 532, 0.25f},
                             {ui::kAtlasDialogs, 542, 532, 0.25f},
                             {ui::kAtlasFlags, 818, 532, 0.5f},
                             {ui::kAtlasShop, 10, 808, 0.5f}};
    for (const auto& s : sheets) {
        auto* page = stage.addChild(std::make_unique<platform::Image>(atlas(s.atlas)->baseTexture()));
        page->setPosition(s.x, s.y);
        page->setScale(s.scale);
    }

    // Fonts: each registered over its atlas region with the game's corrections, one line each.
    std::vector<ui::FontSpec> specs(ui::kStartFonts.begin(), ui::kStartFonts.end());
    specs.insert(specs.end(), ui::kGameFonts.begin(), ui::kGameFonts.end());
    std::vector<std::pair<float, float>> bands;  // top, height of each font's line
    float y = 950;
    for (const auto& spec : specs) {
        auto region = atlas(spec.atlas)->texture(std::string(spec.name) + ".png");
        ASSERT_TRUE(region) << spec.name;
        // The spacing corrections as the game's asset loading applies them.
        auto xml = lib::BitmapFontUtils::adjustXML(readText(assetPath("fonts/" + std::string(spec.name) + ".xml")),
                                                   {spec.advance, spec.offset});
        auto built = platform::BitmapFont::fromXml(region, xml);
        ASSERT_TRUE(std::holds_alternative<std::shared_ptr<platform::BitmapFont>>(built))
            << std::get<std::string>(built);
        auto font = std::get<std::shared_ptr<platform::BitmapFont>>(built);
        fonts->add(std::string(spec.name), font);
        float line = font->lineHeight(0, false);
        auto* text = stage.addChild(
            std::make_unique<platform::TextField>(fonts, kWidth - 20, line + 4, kSample, std::string(spec.name)));
        text->setFontSize(platform::kNativeSize);
        text->setColor(0xFFFFFF);  // a bitmap font keeps its own colours under a white tint
        text->setWordWrap(false);
        text->setHAlign(platform::HAlign::Left);
        text->setPosition(10, y);
        bands.emplace_back(y, line);
        y += line + 8;
    }
    ASSERT_LE(y, kHeight);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    platform::Painter painter;
    stage.render(painter);
    renderer->draw(painter.list(), window->pixelWidth(), window->pixelHeight());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    platform::Bitmap shot = window->readPixels();
    platform::saveBitmapPng(shot, "art_contact_sheet.png");  // kept beside the test; docs/art.png is a copy

    // Known pictures at their atlas places: the centre of a region on the sheet.
    auto centre = [&](const Placed& s, std::string_view region) {
        auto t = atlas(s.atlas)->texture(std::string(region) + ".png");
        EXPECT_TRUE(t) << region;
        auto r = t ? t->region() : platform::Rectangle{};
        return std::pair<int, int>{static_cast<int>(s.x + (r.x + r.width / 2) * s.scale),
                                   static_cast<int>(s.y + (r.y + r.height / 2) * s.scale)};
    };
    struct Probe {
        const Placed& sheet;
        std::string region;
        std::function<bool(Rgb)> looks;
        const char* what;
    };
    auto orange = [](Rgb c) { return c.r > 200 && c.g > 110 && c.g < 220 && c.b < 90; };
    auto red = [](Rgb c) { return c.r > 150 && c.g < 60 && c.b < 80; };
    auto gold = [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < c.r - 60; };
    auto blue = [](Rgb c) { return c.b > 150 && c.r < 120; };
    auto cream = [](Rgb c) { return c.r > 230 && c.g > 225 && c.b > 200; };
    const Probe probes[] = {
        {sheets[0], std::string(ui::kButtonMainUp), orange, "the orange main button"},
        {sheets[0], std::string(ui::kButtonSecondaryUp), blue, "the blue secondary button"},
        {sheets[0], std::string(ui::kDialogBackground), cream, "the dialog's cream paper"},
        {sheets[1], ui::powerupPicture("bonus"), orange, "the orange bonus badge"},
        {sheets[2], ui::starBig(1), gold, "a gold star"},
        {sheets[3], ui::flag("jp"), red, "Japan's red disc"},
        {sheets[3], ui::flag("nl"), [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }, "the Dutch white band"},
        {sheets[4], ui::shopRowIcon(ui::powerupRowType("magnet")),
         [](Rgb c) { return c.g > c.r + 60 && c.g > c.b + 40; }, "the magnet's green badge"},
    };
    for (const auto& p : probes) {
        auto [px, py] = centre(p.sheet, p.region);
        Rgb c = testing_support::at(shot, px, py);
        EXPECT_TRUE(p.looks(c)) << p.what << " at " << px << "," << py << ": " << c.r << " " << c.g << " " << c.b;
    }

    // Every font line is inked: light letters inside a dark outline across most of the width.
    for (std::size_t i = 0; i < bands.size(); ++i) {
        SCOPED_TRACE(std::string(specs[i].name));
        platform::Rectangle band{10, bands[i].first, kWidth - 20, bands[i].second};
        int light = testing_support::count(shot, band, [](Rgb c) { return c.r > 200 && c.g > 170 && c.b > 100; });
        int dark = testing_support::count(shot, band, [](Rgb c) { return c.r < 60 && c.g < 80 && c.b < 110; });
        EXPECT_GT(light, 1500);
        EXPECT_GT(dark, 1500);
        // The line reaches well to the right: no glyph of the sample was dropped early.
        platform::Rectangle tail{kWidth * 0.55f, bands[i].first, kWidth * 0.15f, bands[i].second};
        EXPECT_GT(testing_support::count(shot, tail, [](Rgb c) { return c.r > 200 && c.g > 170; }), 100);
    }
}
