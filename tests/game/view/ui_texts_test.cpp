// The language files in assets/lang against the keys the shell and the screens ask for
// (game/view/ui_texts.hpp, lib/minigames/view/theme/shell_texts.hpp): every key in every
// language, no stray keys, the English placeholders in every translation, the English texts the
// game's data fix, and button labels that fit their buttons in their bitmap fonts.
#include "game/view/ui_texts.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/view/ui_assets.hpp"
#include "lib/localization/lang.hpp"
#include "platform/display/bitmap_font.hpp"
#include "platform/display/texture.hpp"
#include "platform/display/texture_atlas.hpp"

#include "support/asset_files.hpp"

namespace {

namespace texts = game::ui_texts;

using testing_support::assetPath;
using testing_support::readText;

// Parses the files on the first call and hands the same tables to every test, so references into
// them stay valid for the whole run. The ordered JSON type keeps the keys in file order, while the
// map sorts the language codes.
const std::map<std::string, nlohmann::ordered_json>& languages() {
    static const auto tables = [] {
        std::map<std::string, nlohmann::ordered_json> out;
        for (auto code : texts::kLanguages) {
            out[std::string(code)] =
                nlohmann::ordered_json::parse(readText(assetPath("lang/" + std::string(code) + ".json")));
        }
        return out;
    }();
    return tables;
}

std::multiset<std::string> placeholders(const std::string& text) {
    static const std::regex token(R"(\{[A-Za-z0-9_]+(:[A-Za-z]+)?\})");
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token); it != std::sregex_iterator(); ++it) {
        out.insert(it->str());
    }
    return out;
}

}

TEST(UiTexts, EveryKeyTheGameNamesIsInEveryLanguageAndNothingElse) {
    auto keys = texts::allKeys();
    // Keeps an empty or badly shortened key list from passing the loops below unnoticed.
    ASSERT_GT(keys.size(), 150u);
    std::set<std::string> named(keys.begin(), keys.end());
    const auto& english = languages().at("en");
    for (const auto& [code, table] : languages()) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(table.is_object());
        for (const auto& [key, text] : table.items()) {
            EXPECT_TRUE(text.is_string()) << key << ": a flat table of texts";
            // Together the checks make the key sets equal: a language may hold only English keys,
            // English may hold only named keys, and each named key must have a text in each
            // language.
            EXPECT_TRUE(english.contains(key)) << key << " is not in the English file";
        }
        lib::Lang lang(code, lib::Json::parse(table.dump()));
        for (const auto& key : keys) {
            // Looks the key up through the game's own class, which answers "!{key}" when it has no
            // text, so that marker is what must not come back.
            EXPECT_NE(lang.t(key), "!{" + key + "}") << key << " has no text";
        }
    }
    for (const auto& [key, text] : english.items()) EXPECT_TRUE(named.count(key)) << key << ": no screen asks for it";
}

TEST(UiTexts, TranslationsKeepTheEnglishPlaceholders) {
    const auto& english = languages().at("en");
    int withParameters = 0;
    for (const auto& [key, text] : english.items()) {
        auto wanted = placeholders(text.get<std::string>());
        if (!wanted.empty()) ++withParameters;
        // English is compared with itself here too, which passes trivially.
        for (const auto& [code, table] : languages()) {
            if (!table.contains(key)) continue;  // reported by the test above
            SCOPED_TRACE(code + " " + key);
            auto translated = table[key].get<std::string>();
            auto found = placeholders(translated);
            // Compares in both directions by presence only, so a translation may reorder
            // placeholders or repeat one.
            for (const auto& p : wanted) EXPECT_TRUE(found.count(p)) << p << " lost in \"" << translated << "\"";
            for (const auto& p : found) EXPECT_TRUE(wanted.count(p)) << p << " unknown in English";
        }
    }
    // If the pattern stopped matching, the sets would all be empty and the comparisons would pass;
    // this count catches that.
    EXPECT_GT(withParameters, 20);
}

TEST(UiTexts, EnglishTextsTheGameDataFixStandAsTheyAre) {
    const auto& en = languages().at("en");
    const std::map<std::string, std::string> fixed = {
        {"fb.og.goal.text", "I just scored {score} points on level {level}!"},
        {"lib.error.title", "Oops! Something went wrong.."},
        {"lib.error.text", "An error occurred"},
        {"lib.error.network.notConnected", "Internet is required for this action. Please make sure you are connected."},
        {"lib.error.facebook.required", "Please login to Facebook to continue."},
        {"lib.error.facebook.sessionExpired", "Your Facebook session expired."},
        {"lib.fb.friends.select", "Select friends"},
        {"lib.fb.friends.send", "Send"},
        {"lib.general.selectAll", "Select all"},
        {"lib.fb.requests.title", "Requests"},
        {"lib.fb.requests.accept", "Accept"},
        {"lib.fb.share", "Share"},
        {"lib.fb.invite", "Invite friends"},
        {"lib.payments.free", "Free"},
    };
    // A missing key reads as an empty string, so it shows up as a mismatch under its name instead
    // of an exception.
    for (const auto& [key, text] : fixed) EXPECT_EQ(en.value(key, ""), text) << key;
    // The gate dialog turns the first "\r\n" of its message into a line break.
    for (const auto& [code, table] : languages()) {
        // A language lacking the key yields an empty string, which holds no line break and so
        // fails as well.
        EXPECT_NE(table.value("wc.unlock.text", "").find("\r\n"), std::string::npos) << code;
    }
}

TEST(UiTexts, ButtonLabelsFitTheirButtons) {
    // Label boxes: the button's width less its paddings, icons and tags, in the theme's font.
    struct Box {
        std::string_view key;
        game::ui_assets::FontSpec font;
        float width;
    };
    namespace ui = game::ui_assets;
    // Each width is written as the button less what surrounds the label, so a changed layout can
    // be followed term by term: 600 - 140 - 40 leaves 420, and 280 - 54 - 72 leaves 154.
    const Box boxes[] = {
        {texts::kMenuWorldCup, ui::kFontGreyBig, 600 - 140 - 40},  // main menu: padding 70 on each side
        {texts::kMenuArcade, ui::kFontGreyBig, 600 - 140 - 40},
        {texts::kMenuShop, ui::kFontGrey, 280 - 54 - 72},  // header counter: icon at the left
        {texts::kBallsFull, ui::kFontGrey, 280 - 54 - 72},
        {texts::kPlayAgain, ui::kFontChromeBig, 260 - 40},  // the match-end pair, 260 wide
        {texts::kContinue, ui::kFontChromeBig, 260 - 40},
        {texts::kPlay, ui::kFontChromeBig, 500 - 40},
        {texts::kPurchase, ui::kFontChromeBig, 400 - 40},
        {texts::kSelect, ui::kFontChromeBig, 400 - 40},
        {"lib.general.ok", ui::kFontChromeBig, 200 - 40},  // the confirmation's pair, 200 wide
        {"lib.general.cancel", ui::kFontGreyBig, 200 - 40},
        {texts::kGameOverTitle, ui::kFontGrey, 600 - 40},
    };
    std::map<std::string, std::shared_ptr<platform::BitmapFont>> fonts;
    std::map<std::string, std::shared_ptr<platform::TextureAtlas>> atlases;
    // Loads a font on first use and keeps it, and its atlas, for the later boxes. A load error
    // makes std::get throw, which ends the test.
    auto fontOf = [&](const ui::FontSpec& spec) {
        // The lookup creates an empty entry on first sight, and the reference fills it in further
        // down. Map references stay valid while other entries are added.
        auto& font = fonts[std::string(spec.name)];
        if (font) return font;
        auto& atlas = atlases[std::string(spec.atlas)];
        // Fonts that share an atlas also share one loaded page.
        if (!atlas) {
            auto page = platform::Texture::fromFile(assetPath("atlases/" + std::string(spec.atlas) + ".png"), false);
            atlas = std::get<std::shared_ptr<platform::TextureAtlas>>(
                platform::TextureAtlas::fromXml(std::get<std::shared_ptr<platform::Texture>>(page),
                                                readText(assetPath("atlases/" + std::string(spec.atlas) + ".xml"))));
        }
        font = std::get<std::shared_ptr<platform::BitmapFont>>(
            platform::BitmapFont::fromXml(atlas->texture(std::string(spec.name) + ".png"),
                                          readText(assetPath("fonts/" + std::string(spec.name) + ".xml"))));
        return font;
    };
    for (const auto& box : boxes) {
        auto font = fontOf(box.font);
        for (const auto& [code, table] : languages()) {
            std::string text = table.value(std::string(box.key), "");
            SCOPED_TRACE(code + " " + std::string(box.key) + " \"" + text + "\"");
            std::u32string line;
            for (std::size_t i = 0; i < text.size();) {  // UTF-8, two-byte forms are all the files hold
                // Decodes by hand: 'é' is C3 A9, where C3 & 1F = 3 and A9 & 3F = 29, so (3 << 6) |
                // 29 = E9.
                auto c = static_cast<unsigned char>(text[i]);
                if (c < 0x80) line += c, i += 1;
                else
                    line += static_cast<char32_t>(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F)),
                        i += 2;
            }
            float width = 0;
            for (std::size_t i = 0; i < line.size(); ++i) {
                const auto* g = font->glyph(line[i], 0, false);
                // A character without a glyph has no width to add, so the whole test stops here.
                ASSERT_TRUE(g);
                width += g->xAdvance + static_cast<float>(box.font.advance);
                // Kerning belongs to a pair, so it starts with the second letter. Three letters of
                // advance 20 with a correction of -2 and kerning of -1 measure 3 * 18 - 2 = 52.
                if (i > 0) width += font->kerning(line[i - 1], line[i], 0, false);
            }
            // The last letter counts with its full advance, and a label exactly as wide as its box
            // still fits.
            EXPECT_LE(width, box.width);
        }
    }
}
