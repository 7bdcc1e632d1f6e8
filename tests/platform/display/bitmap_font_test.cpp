/*
 * Parses font descriptions against a texture page and checks the glyphs, metrics and kerning that
 * come out, or the reason given for a refusal. BitmapFont::fromXml returns a variant holding
 * either a shared font or an error string, so a test asserts which one it holds before reading it.
 * One test loads the packaged test font through the fixtures; the others build small XML strings
 * over a plain coloured page, whose size limits where glyphs may lie.
 */
#include "platform/display/bitmap_font.hpp"

#include <gtest/gtest.h>

#include "platform/display/display_fixtures.hpp"

using namespace platform;

TEST(BitmapFont, ReadsTheMakersXmlWithTheLanguagesGlyphs) {
    auto font = testing_support::loadTestFont();
    EXPECT_EQ(font->face(), "TestFont");
    EXPECT_EQ(font->nativeSize(), 24);
    EXPECT_EQ(font->lineHeight(24, false), 28);
    EXPECT_EQ(font->pageFile(), "test_font.png");
    for (char32_t c : {U'A', U'é', U'ç', U'ß', U'ã', U'ñ', U'¿', U'€', U'«', U'“', U'’'}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        // The pointer is null for a character the font lacks, so it is asserted before the fields
        // are read. A glyph that is found may still have no texture, as the space below shows.
        const Glyph* g = font->glyph(c, 24, false);
        ASSERT_NE(g, nullptr);
        EXPECT_GT(g->xAdvance, 0);
        EXPECT_TRUE(g->texture);
    }
    const Glyph* space = font->glyph(U' ', 24, false);
    ASSERT_NE(space, nullptr);
    EXPECT_FALSE(space->texture);  // nothing to draw, but it advances
    EXPECT_EQ(font->glyph(U'\u4E2D', 24, false), nullptr);
}

TEST(BitmapFont, KerningPairsComeFromTheFile) {
    auto page = Texture::fromColor(64, 64, 0xFFFFFFFF);
    auto result = BitmapFont::fromXml(page, R"(<font><info face="K" size="-10"/><common lineHeight="12" pages="1"/>
        <chars><char id="65" x="0" y="0" width="5" height="5" xoffset="0" yoffset="1" xadvance="6"/>
        <char id="86" x="5" y="0" width="5" height="5" xoffset="0" yoffset="1" xadvance="6"/></chars>
        <kernings><kerning first="65" second="86" amount="-2"/></kernings></font>)");
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<BitmapFont>>(result)) << std::get<std::string>(result);
    auto font = std::get<std::shared_ptr<BitmapFont>>(result);
    EXPECT_EQ(font->nativeSize(), 10);  // a negative size means the same size
    // A pair is ordered. The file lists 65 then 86, "AV", with -2; "VA" is not listed and gets 0.
    // The size asked for equals the native size, so the amount comes back unscaled.
    EXPECT_EQ(font->kerning(U'A', U'V', 10, false), -2);
    EXPECT_EQ(font->kerning(U'V', U'A', 10, false), 0);
}

TEST(BitmapFont, MalformedFilesGiveAReason) {
    auto page = Texture::fromColor(32, 32, 0xFFFFFFFF);
    struct Case {
        const char* name;
        const char* xml;
    };
    // Each case is refused for its own defect. The glyph off the page starts at x = 30 and is 5
    // wide, so it would end at 35 on a page 32 pixels wide. The glyph without an advance fails
    // although its position and size are absent too; those may be left out, as the last check of
    // the strict number test shows.
    const Case cases[] = {
        {"truncated", "<font><info face=\"x\" size=\"10\"/><common"},
        {"no common", R"(<font><info face="x" size="10"/></font>)"},
        {"no glyphs", R"(<font><info face="x" size="10"/><common lineHeight="12"/></font>)"},
        {"glyph without advance",
         R"(<font><info size="10"/><common lineHeight="12"/><chars><char id="65"/></chars></font>)"},
        {"glyph off the page",
         R"(<font><info size="10"/><common lineHeight="12"/><chars><char id="65" x="30" y="0" width="5" height="5" xadvance="6"/></chars></font>)"},
        {"two pages", R"(<font><info size="10"/><common lineHeight="12" pages="2"/></font>)"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = BitmapFont::fromXml(page, c.xml);
        ASSERT_TRUE(std::holds_alternative<std::string>(result));
        // The message must name the kind of file that failed, whichever step refused it.
        EXPECT_NE(std::get<std::string>(result).find("bitmap font"), std::string::npos);
    }
}

// Numbers are whole and in range, or the font is refused: ids of -1 or 2^32 wrapped to other
// code points, and "abc" or "5px" were read as 0 or 5.
TEST(BitmapFont, NumbersAreReadStrictly) {
    auto page = Texture::fromColor(32, 32, 0xFFFFFFFF);
    // Builds a whole font around the attributes under test, so that the number in question is the
    // one thing wrong with it. An empty kernings element is accepted, as the valid font at the end
    // of this test relies on it.
    auto font = [](const std::string& info, const std::string& chars, const std::string& kernings = "") {
        return "<font><info " + info + "/><common lineHeight=\"12\"/><chars>" + chars + "</chars><kernings>" +
               kernings + "</kernings></font>";
    };
    struct Case {
        const char* name;
        std::string xml;
        // The attribute as written in the file, which the error must quote so that the bad value
        // can be found.
        const char* reason;
    } cases[] = {
        {"glyph id -1", font(R"(size="10")", R"(<char id="-1" xadvance="6"/>)"), R"(id="-1")"},
        {"glyph id 2^32", font(R"(size="10")", R"(<char id="4294967296" xadvance="6"/>)"), R"(id="4294967296")"},
        {"glyph id past Unicode", font(R"(size="10")", R"(<char id="1114112" xadvance="6"/>)"), R"(id="1114112")"},
        {"fractional width", font(R"(size="10")", R"(<char id="65" width="2.5" xadvance="6"/>)"), R"(width="2.5")"},
        {"NaN advance", font(R"(size="10")", R"(<char id="65" xadvance="nan"/>)"), R"(xadvance="nan")"},
        {"units", font(R"(size="10px")", R"(<char id="65" xadvance="6"/>)"), R"(size="10px")"},
        {"letters", font(R"(size="abc")", R"(<char id="65" xadvance="6"/>)"), R"(size="abc")"},
        {"kerning of a wrapped id",
         font(R"(size="10")", R"(<char id="65" xadvance="6"/>)", R"(<kerning first="-1" second="65" amount="1"/>)"),
         R"(first="-1")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = BitmapFont::fromXml(page, c.xml);
        ASSERT_TRUE(std::holds_alternative<std::string>(result));
        const std::string& error = std::get<std::string>(result);
        EXPECT_NE(error.find("not a whole number in range"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // The largest code point is a glyph like any other.
    auto ok = BitmapFont::fromXml(page, font(R"(size="10")", R"(<char id="1114111" xadvance="6"/>)"));
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<BitmapFont>>(ok));
    EXPECT_NE(std::get<std::shared_ptr<BitmapFont>>(ok)->glyph(0x10FFFF, 10, false), nullptr);
}
