/*
 * Checks the layout of a TextField through its numbers, such as text bounds, box size and drawn
 * size, without rendering it. The bitmap font tests expect exact values, with widths summed
 * independently by advances() and a line height of 28. The TrueType tests compare widths with
 * limits or with each other instead. The fields get their fonts from a registry, and the last test
 * covers font files that cannot be found.
 */
#include "platform/display/text_field.hpp"

#include <gtest/gtest.h>

#include "platform/display/display_fixtures.hpp"
#include "platform/display/true_type_font.hpp"

using namespace platform;

namespace {

// Advances and kerning of `text` in the test bitmap font at its native size.
float advances(const std::u32string& text) {
    auto font = testing_support::loadTestFont();
    float w = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The glyph is used without a null check, so the text may hold only characters that the
        // test font has.
        w += font->glyph(text[i], 24, false)->xAdvance;
        // Kerning belongs to a pair, so the first character adds none: "Gol" is three advances
        // plus the pairs G-o and o-l.
        if (i > 0) w += font->kerning(text[i - 1], text[i], 24, false);
    }
    return w;
}

}

TEST(TextField, BitmapFontAtNativeSizeMeasuresItsAdvances) {
    auto fonts = testing_support::testFonts();
    TextField field(fonts, 300, 40, "Hello", "TestFont", kNativeSize, 0xFFFFFF);
    EXPECT_TRUE(field.isBitmapFont());
    field.setHAlign(HAlign::Left);
    field.setVAlign(VAlign::Top);
    Rectangle bounds = field.textBounds();
    EXPECT_FLOAT_EQ(bounds.x, 0);
    EXPECT_FLOAT_EQ(bounds.width, advances(U"Hello"));
    EXPECT_FLOAT_EQ(bounds.height, 28);  // one line of the font's line height
    EXPECT_EQ(field.width(), 300);       // a fixed box
}

TEST(TextField, AlignmentPlacesTheLineInTheBox) {
    auto fonts = testing_support::testFonts();
    float w = advances(U"Gol");
    struct Case {
        const char* name;
        HAlign h;
        VAlign v;
        float x, y;
    };
    // The spare room goes to one side or is halved: vertically 100 - 28 = 72 is left, so the
    // centred line starts at 36 and the bottom one at 72.
    const Case cases[] = {
        {"left top", HAlign::Left, VAlign::Top, 0, 0},
        {"center center", HAlign::Center, VAlign::Center, (200 - w) / 2, (100 - 28) / 2.0f},
        {"right bottom", HAlign::Right, VAlign::Bottom, 200 - w, 100 - 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextField field(fonts, 200, 100, "Gol", "TestFont", kNativeSize);
        field.setHAlign(c.h);
        field.setVAlign(c.v);
        EXPECT_FLOAT_EQ(field.textBounds().x, c.x);
        EXPECT_FLOAT_EQ(field.textBounds().y, c.y);
    }
}

TEST(TextField, HorizontalAutoSizeFollowsTheText) {
    auto fonts = testing_support::testFonts();
    TextField field(fonts, 10, 30, "Tokens", "TestFont", kNativeSize);
    // From here the width follows the text and the given 10 no longer counts, while the height
    // stays fixed. The later setText must measure again without another call.
    field.setAutoSize(AutoSize::Horizontal);
    EXPECT_FLOAT_EQ(field.width(), advances(U"Tokens"));
    EXPECT_EQ(field.height(), 30);
    field.setText("Tokens 12345");
    EXPECT_FLOAT_EQ(field.width(), advances(U"Tokens 12345"));
}

TEST(TextField, WordWrapBreaksAtSpacesAndNewlines) {
    auto fonts = testing_support::testFonts();
    float oneWord = advances(U"aaaa");
    // The box has room for one word and a half, so two words never share a line and the three take
    // 3 × 28 = 84.
    TextField field(fonts, oneWord * 1.5f, 200, "aaaa aaaa aaaa", "TestFont", kNativeSize);
    field.setVAlign(VAlign::Top);
    EXPECT_FLOAT_EQ(field.textBounds().height, 3 * 28);
    field.setText("a\nb");
    EXPECT_FLOAT_EQ(field.textBounds().height, 2 * 28);
    // Without wrapping the same three words stay on one line, although they are wider than the
    // box.
    field.setWordWrap(false);
    field.setText("aaaa aaaa aaaa");
    EXPECT_FLOAT_EQ(field.textBounds().height, 28);
}

TEST(TextField, AutoScaleShrinksUntilTheTextFits) {
    auto fonts = testing_support::testFonts();
    TextField field(fonts, 60, 30, "Championship", "Arial", 24);
    // With wrapping off, a smaller size is the one way left to fit the word into 60 points.
    field.setWordWrap(false);
    field.setAutoScale(true);
    EXPECT_LT(field.drawnSize(), 24);
    EXPECT_LE(field.textBounds().width, 60.01f);
    // The requested 24 must survive the shrinking, so that switching auto scale off brings it
    // back.
    field.setAutoScale(false);
    EXPECT_EQ(field.drawnSize(), 24);
}

TEST(TextField, TrueTypeTextWithAccentsHasEveryGlyph) {
    auto fonts = testing_support::testFonts();
    auto* arial = fonts->find("Arial");
    ASSERT_NE(arial, nullptr);
    const std::u32string accents = U"éèêëàâäçîïôöûüùÿñãõáíóúßÉÀÇÑÜÖ€¿¡«»“”‘’";
    for (char32_t c : accents) {
        for (bool bold : {false, true}) {
            // The trace shows the code point as a number, which tells which character lacks its
            // glyph.
            SCOPED_TRACE(static_cast<unsigned>(c));
            ASSERT_NE(arial->glyph(c, 18, bold), nullptr);
        }
    }
    TextField field(fonts, 400, 30, "Vous êtes à l'étape suivante", "Arial", 18);
    field.setAutoSize(AutoSize::Horizontal);
    EXPECT_GT(field.width(), 150);
    EXPECT_LT(field.width(), 300);
}

TEST(TextField, BoldAndSizeChangeTheMeasure) {
    auto fonts = testing_support::testFonts();
    TextField regular(fonts, 10, 30, "Arcade", "Arial", 20);
    regular.setAutoSize(AutoSize::Horizontal);
    // The 0 is the colour, given only to reach the bold flag behind it.
    TextField bold(fonts, 10, 30, "Arcade", "Arial", 20, 0, true);
    bold.setAutoSize(AutoSize::Horizontal);
    TextField big(fonts, 10, 30, "Arcade", "Arial", 40);
    big.setAutoSize(AutoSize::Horizontal);
    EXPECT_GT(bold.width(), regular.width());
    // Double the size should give about double the width; the margin of 3 allows for advances that
    // do not scale exactly.
    EXPECT_NEAR(big.width(), 2 * regular.width(), 3);
}

TEST(TextField, UnknownFontFallsBackToArial) {
    auto fonts = testing_support::testFonts();
    TextField field(fonts, 10, 30, "Hola", "Comic Sans", 20);
    field.setAutoSize(AutoSize::Horizontal);
    EXPECT_GT(field.width(), 20);
    EXPECT_FALSE(field.isBitmapFont());
}

TEST(TextField, NoFontsAtAllDrawsNothingButKeepsItsBox) {
    // An empty registry has no Arial to fall back to either, so the text measures 0 while the box
    // keeps its 50.
    TextField field(std::make_shared<FontRegistry>(), 50, 20, "text");
    EXPECT_EQ(field.width(), 50);
    EXPECT_EQ(field.textBounds().width, 0);
}

TEST(TextField, MalformedUtf8StillLaysOut) {
    auto fonts = testing_support::testFonts();
    // 0xC3 opens a two-byte sequence that 0x28 cannot continue, and 0xFF occurs nowhere in valid
    // UTF-8. The literal is split because a "c" directly after \x28 would be read as another hex
    // digit.
    TextField field(fonts, 10, 30,
                    std::string("ab\xC3\x28"
                                "c\xFF"),
                    "Arial", 20);
    field.setAutoSize(AutoSize::Horizontal);
    EXPECT_GT(field.width(), 0);
}

TEST(TrueTypeFont, MissingFileGivesAReason) {
    auto result = TrueTypeFont::fromFiles("/nonexistent/font.ttf");
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_NE(std::get<std::string>(result).find("/nonexistent/font.ttf"), std::string::npos);
    FontRegistry fonts;
    // Here a value means failure: the optional holds something only when no fonts could be added.
    EXPECT_TRUE(fonts.addSystemFonts("/nonexistent").has_value());
}
