// The committed 2D art against the names the screens ask for (game/view/ui_assets.hpp): every
// region in the atlas it is looked up in, the sliced skins wide and tall enough for their cuts,
// the bitmap fonts over their atlas regions with a glyph for every character of the five
// languages, and the full-screen pictures.
#include "game/view/ui_assets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/view/ui_texts.hpp"
#include "platform/display/bitmap_font.hpp"
#include "platform/display/texture.hpp"
#include "platform/display/texture_atlas.hpp"
#include "platform/runtime/bitmap_codec.hpp"

#include "support/asset_files.hpp"

namespace {

namespace ui = game::ui_assets;

using testing_support::assetPath;
using testing_support::readText;

// Each atlas once, with its page.
class Atlases {
public:
    // Loads an atlas on the first request and answers from the map afterwards. The pointer belongs
    // to the map and lasts as long as this object. Both loading steps return either the object or
    // an error text, and the text becomes a test failure under the atlas name.
    const platform::TextureAtlas* get(std::string_view name) {
        auto it = m_atlases.find(std::string(name));
        if (it != m_atlases.end()) return it->second.get();
        std::shared_ptr<platform::TextureAtlas> atlas;
        auto page = platform::Texture::fromFile(assetPath("atlases/" + std::string(name) + ".png"), false);
        if (auto* texture = std::get_if<std::shared_ptr<platform::Texture>>(&page)) {
            auto built =
                platform::TextureAtlas::fromXml(*texture, readText(assetPath("atlases/" + std::string(name) + ".xml")));
            if (auto* a = std::get_if<std::shared_ptr<platform::TextureAtlas>>(&built)) atlas = *a;
            else ADD_FAILURE() << name << ": " << std::get<std::string>(built);
        } else {
            ADD_FAILURE() << name << ": " << std::get<std::string>(page);
        }
        // A failed load is stored as null too, so a broken atlas is reported once and later
        // requests for it just return null.
        return (m_atlases[std::string(name)] = atlas).get();
    }
    // Regions are listed in the atlas with their file extension, while the screens' names leave it
    // out, so it is added here. An atlas that did not load gives null.
    std::shared_ptr<platform::Texture> region(std::string_view atlas, std::string_view name) {
        auto* a = get(atlas);
        return a ? a->texture(std::string(name) + ".png") : nullptr;
    }

private:
    std::map<std::string, std::shared_ptr<platform::TextureAtlas>> m_atlases;
};

// Every state of a sliced skin is in its atlas, fits the skin's cuts (`expectFitsCuts`) and has
// the first state's size.
template <class Skin, class FitsCuts>
void expectStatesLikeTheFirst(Atlases& atlases, const Skin& skin, FitsCuts expectFitsCuts) {
    // A failed assertion leaves only this helper, not the calling test, so the remaining skins are
    // still checked.
    auto first = atlases.region(skin.atlas, skin.states.front());
    ASSERT_TRUE(first) << skin.states.front();
    // The first state goes through the loop as well, since its own cuts need checking; its size
    // comparison then holds trivially.
    for (auto state : skin.states) {
        SCOPED_TRACE(std::string(state));
        auto t = atlases.region(skin.atlas, state);
        ASSERT_TRUE(t);
        expectFitsCuts(*t);
        EXPECT_EQ(t->width(), first->width());
        EXPECT_EQ(t->height(), first->height());
    }
}

// Every character any language file shows.
std::set<char32_t> languageCharacters() {
    std::set<char32_t> out;
    for (auto code : game::ui_texts::kLanguages) {
        auto table = nlohmann::json::parse(readText(assetPath("lang/" + std::string(code) + ".json")));
        for (const auto& [key, text] : table.items()) {
            std::u32string decoded;
            std::string s = text.get<std::string>();
            for (std::size_t i = 0; i < s.size();) {
                auto c = static_cast<unsigned char>(s[i]);
                // The lead byte gives the length of the UTF-8 sequence and the mask keeps its
                // payload bits. For 'ß', bytes C3 9F, n is 2, the mask is FF >> 3 = 1F, and C3
                // leaves 3; the next byte adds 1F, so (3 << 6) | 1F = DF.
                int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
                // The size check keeps a sequence cut off at the end of the text from reading past
                // it.
                for (int k = 1; k < n && i + k < s.size(); ++k)
                    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
                // Line breaks steer the layout and are not drawn, so the fonts need no glyph for
                // them.
                if (cp != '\n' && cp != '\r') out.insert(cp);
                i += static_cast<std::size_t>(n);
            }
        }
    }
    return out;
}

}

TEST(UiAssets, EveryRegionTheScreensNameIsInItsAtlas) {
    Atlases atlases;
    auto regions = ui::allRegions();
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    ASSERT_GT(regions.size(), 120u);
    for (const auto& [atlas, name] : regions) {
        SCOPED_TRACE(std::string(atlas) + "/" + name);
        auto texture = atlases.region(atlas, name);
        ASSERT_TRUE(texture) << "missing";
        EXPECT_GT(texture->width(), 0);
        EXPECT_GT(texture->height(), 0);
    }
    // The 32 flags of the draws and nothing else in their atlas.
    ASSERT_TRUE(atlases.get(ui::kAtlasFlags));
    EXPECT_EQ(atlases.get(ui::kAtlasFlags)->size(), 32u);
}

TEST(UiAssets, SlicedSkinsAreLargerThanTheirCutsAndTheirStatesMatch) {
    Atlases atlases;
    for (const auto& skin : ui::nineSlices()) {
        expectStatesLikeTheFirst(atlases, skin, [&](const platform::Texture& t) {
            // The cut at x + width is where the right column starts, so the texture must be
            // strictly wider: with x 10 and width 20, a width of 30 leaves no column and fails.
            EXPECT_GT(t.width(), skin.grid.x + skin.grid.width) << "no right column";
            EXPECT_GT(t.height(), skin.grid.y + skin.grid.height) << "no bottom row";
        });
    }
    for (const auto& skin : ui::threeSlices()) {
        expectStatesLikeTheFirst(atlases, skin, [&](const platform::Texture& t) {
            EXPECT_GT(t.width(), skin.caps.left + skin.caps.middle) << "no right cap";
        });
    }
}

TEST(UiAssets, FontsSitOnTheirAtlasRegionsAndCoverEveryLanguage) {
    Atlases atlases;
    auto characters = languageCharacters();
    // Either letter takes two bytes in UTF-8, so finding one shows that the tables were read and
    // that decoding got past plain ASCII.
    ASSERT_TRUE(characters.count(U'ß') || characters.count(U'ç'));
    std::vector<ui::FontSpec> fonts(ui::kStartFonts.begin(), ui::kStartFonts.end());
    fonts.insert(fonts.end(), ui::kGameFonts.begin(), ui::kGameFonts.end());
    for (const auto& spec : fonts) {
        SCOPED_TRACE(std::string(spec.name));
        auto page = atlases.region(spec.atlas, spec.name);
        ASSERT_TRUE(page) << "no glyph page in " << spec.atlas;
        EXPECT_FALSE(page->frame()) << "a font page must not be trimmed: glyphs count from its corner";
        auto built =
            platform::BitmapFont::fromXml(page, readText(assetPath("fonts/" + std::string(spec.name) + ".xml")));
        ASSERT_TRUE(std::holds_alternative<std::shared_ptr<platform::BitmapFont>>(built))
            << std::get<std::string>(built);
        auto font = std::get<std::shared_ptr<platform::BitmapFont>>(built);
        // Gaps are collected into one string so that a single failure lists all the characters a
        // font lacks.
        std::string missing;
        for (char32_t c : characters) {
            if (!font->glyph(c, 0, false)) missing += " U+" + std::to_string(static_cast<unsigned>(c));
        }
        // These marks are required of every font whether or not a language file uses them now.
        for (char32_t c : {U'€', U'“', U'”', U'„', U'’', U'–', U'—', U'«', U'»'}) {
            if (!font->glyph(c, 0, false)) missing += " U+" + std::to_string(static_cast<unsigned>(c));
        }
        EXPECT_TRUE(missing.empty()) << "no glyph for" << missing;
        // After the registration's corrections the letters still step forwards.
        const auto* m = font->glyph(U'm', 0, false);
        ASSERT_TRUE(m);
        // The correction is added to the glyph's own advance: 20 with -4 gives 16 and passes,
        // while 20 with -20 gives 0 and fails, because the next letter would land on the same
        // spot.
        EXPECT_GT(m->xAdvance + static_cast<float>(spec.advance), 0);
    }
    for (const char* licence :
         {"fonts/LICENSE-Lato.txt", "fonts/LICENSE-BebasNeue.txt", "fonts/LICENSE-LiberationSans.txt"}) {
        EXPECT_TRUE(std::filesystem::exists(assetPath(licence))) << licence;
    }
}

TEST(UiAssets, FullScreenPicturesHaveTheirSizes) {
    auto background = platform::loadBitmapFile(assetPath(ui::kSplashBackground));
    // Must come before std::get, which throws when the loader returned an error instead of a
    // bitmap.
    ASSERT_TRUE(std::holds_alternative<platform::Bitmap>(background));
    EXPECT_EQ(std::get<platform::Bitmap>(background).width, 640);
    EXPECT_EQ(std::get<platform::Bitmap>(background).height, 960);
    auto spinner = platform::loadBitmapFile(assetPath(ui::kLoadingSpinner));
    ASSERT_TRUE(std::holds_alternative<platform::Bitmap>(spinner));
    // Only the spinner's shape is fixed, as a square; its size may change freely.
    EXPECT_EQ(std::get<platform::Bitmap>(spinner).width, std::get<platform::Bitmap>(spinner).height);
}
