/*
 * Tests text fields, icon labels, images and the rewriting of bitmap font XML. Text settings pass
 * through rules that depend on the kind of font, and labels and icons are laid out around the
 * measured text. Font XML is handled as a string: it is rewritten by a factor or by offsets and
 * then read by the font parser, which decides whether it is acceptable. Input the rewriter cannot
 * parse comes back as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "lib/log/log.hpp"
#include "platform/display/bitmap_font.hpp"

#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/bitmap_font_utils.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/widget_fixtures.hpp"

using namespace lib;

TEST(Text, BitmapFontsDrawAtNativeSizeInWhite) {
    auto fonts = testing_support::testFonts();
    Text system(fonts, 200, 24);
    EXPECT_EQ(system.fontSize(), 16);
    EXPECT_EQ(system.color(), 0u);
    // The requested size 30 and the red are both overridden, since a bitmap font brings its own
    // size and colours.
    Text bitmap(fonts, 200, 24, "GOAL", "TestFont", 30, 0xFF0000);
    EXPECT_EQ(bitmap.fontSize(), platform::kNativeSize);
    EXPECT_EQ(bitmap.color(), 0xFFFFFFu);
    TextSettings red("TestFont", 20, 0xFF0000);
    // The same override applies when settings switch an existing field from a system font to a
    // bitmap one.
    system.setSettings(red);
    EXPECT_EQ(system.color(), 0xFFFFFFu);
    EXPECT_EQ(system.fontSize(), platform::kNativeSize);
}

TEST(Text, BatchableOnlyWhileShort) {
    auto fonts = testing_support::testFonts();
    struct Case {
        const char* text;
        bool autoBatchable;
        bool batchable;
    };
    // The limit lies between 9 and 10 UTF-16 units, not bytes: eight é are 16 bytes in UTF-8 but 8
    // units, so they still batch. With the automatic mode off, even a short text does not.
    const Case cases[] = {
        {"123456789", true, true}, {"1234567890", true, false}, {"", true, true},
        {"éééééééé", true, true},  {"123", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text t(fonts, 100, 20);
        t.setAutoBatchable(c.autoBatchable);
        t.setText(c.text);
        EXPECT_EQ(t.batchable(), c.batchable);
    }
    // The emoji lies outside the basic plane and takes a surrogate pair, so it counts as two.
    EXPECT_EQ(Text::utf16Length("a😀"), 3u);
}

TEST(Text, SettingsWidthAndAutoSize) {
    auto fonts = testing_support::testFonts();
    Text t(fonts, 120, 20);
    TextSettings s;
    // Settings without a width leave the field's own 120 in place.
    t.setSettings(s);
    EXPECT_EQ(t.width(), 120);
    s.width = 300;
    s.autoSize = platform::AutoSize::Horizontal;  // set after construction: autoSizeH stays false
    t.setSettings(s);
    EXPECT_EQ(t.width(), 300);
    EXPECT_TRUE(t.autoScale());
    EXPECT_EQ(t.autoSize(), platform::AutoSize::None);
    TextSettings copy = s.clone();
    // A clone shares nothing with its source here: the source keeps its size of 18.
    copy.size = 40;
    EXPECT_EQ(s.size, 18);
}

TEST(IconLabel, FixedAndGrowing) {
    auto fonts = testing_support::testFonts();
    IconLabel fixed;
    fixed.gap = 5;
    fixed.addIcon(std::make_unique<platform::Quad>(20, 20));
    fixed.addLabel(std::make_unique<Text>(fonts, 50, 20, "100"));
    // The label starts after the icon and the gap, at 20 + 5, and gets the rest of the width, 100
    // - 25 = 75.
    fixed.setW(100);
    EXPECT_EQ(fixed.icon()->x(), 0);
    EXPECT_EQ(fixed.label()->x(), 25);
    EXPECT_EQ(fixed.label()->width(), 75);
    // A plain field that moves nothing by itself; setting the width again runs the layout. The
    // icon then ends at the right edge, 100 - 20 = 80.
    fixed.alignRight = true;
    fixed.setW(100);
    EXPECT_EQ(fixed.icon()->x(), 80);
    EXPECT_EQ(fixed.label()->x(), 0);
    // The icon is a Quad, not an Image, so there is no image to return.
    EXPECT_EQ(fixed.iconImage(), nullptr);

    IconLabel growing;
    growing.gap = 4;
    growing.addIcon(std::make_unique<platform::Quad>(30, 20));
    Text* label = growing.addLabel(std::make_unique<Text>(fonts, 10, 20));
    // With a label that sizes itself the width follows the text, and the icon comes after it. The
    // total is icon 30, gap 4 and the label's width, cut to a whole number.
    label->setAutoSizeH(true);
    growing.setText("12");
    float first = growing.icon()->x();
    EXPECT_EQ(first, label->width() + 4);
    EXPECT_EQ(growing.w(), static_cast<float>(static_cast<int>(34 + label->width())));
    growing.setText("123456");
    EXPECT_GT(growing.icon()->x(), first);
    IconLabel bare;
    EXPECT_EQ(bare.textRight(), 0);
}

TEST(Image, ScaleToBoxesAndPivot) {
    Image image(platform::Texture::fromColor(200, 100, 0xFFFFFFFF));
    EXPECT_EQ(image.smoothing(), platform::TextureSmoothing::Trilinear);
    // Fits inside the box by taking the smaller ratio: 100 / 200 = 0.5 against 100 / 100 = 1. The
    // ratio is taken from the unscaled size, so repeating the call changes nothing.
    image.scaleInBounds(100);
    EXPECT_FLOAT_EQ(image.scale(), 0.5f);
    image.scaleInBounds(100);
    EXPECT_FLOAT_EQ(image.scale(), 0.5f);
    // Covers the box by taking the larger of the same two ratios, 1.
    image.scaleOutBounds(100);
    EXPECT_FLOAT_EQ(image.scale(), 1);
    image.scaleInBounds(400, 400);
    EXPECT_FLOAT_EQ(image.scale(), 2);
    Image odd(platform::Texture::fromColor(101, 50, 0xFFFFFFFF), false);
    odd.centerPivot();
    EXPECT_EQ(odd.pivotX(), 50);
    EXPECT_EQ(odd.pivotY(), 25);
    EXPECT_EQ(odd.smoothing(), platform::TextureSmoothing::Bilinear);
}

TEST(BitmapFontUtils, ScaleAndAdjust) {
    const std::string xml =
        R"(<font><common lineHeight="33" scaleW="256"/><chars><char id="65" x="10" xadvance="25" yoffset="-7" width="12.7"/><char id="66"/></chars></font>)";
    // Products round down, not towards zero: 25 * 0.5 = 12.5 becomes 12, and -7 * 0.5 = -3.5
    // becomes -4.
    std::string half = BitmapFontUtils::scaleFontXML(xml, 0.5);
    EXPECT_NE(half.find(R"(xadvance="12")"), std::string::npos);
    EXPECT_NE(half.find(R"(yoffset="-4")"), std::string::npos);
    EXPECT_NE(half.find(R"(lineHeight="16")"), std::string::npos);
    // A factor of 1 is still a rewrite, so the width of 12.7 is cut to 12.
    std::string same = BitmapFontUtils::scaleFontXML(xml, 1);
    EXPECT_NE(same.find(R"(width="12")"), std::string::npos);
    // Adjustments are added to the old values: 25 - 1 = 24 and -7 - 7 = -14. A glyph without these
    // attributes stays in the result.
    std::string adjusted = BitmapFontUtils::adjustXML(xml, {.xadvance = -1, .yoffset = -7});
    EXPECT_NE(adjusted.find(R"(xadvance="24")"), std::string::npos);
    EXPECT_NE(adjusted.find(R"(yoffset="-14")"), std::string::npos);
    EXPECT_NE(adjusted.find(R"(<char id="66")"), std::string::npos);
    // With nothing to change the input comes back character for character, and the width of 12.7
    // is left uncut.
    EXPECT_EQ(BitmapFontUtils::adjustXML(xml, {.xadvance = 0}), xml);
    EXPECT_EQ(BitmapFontUtils::scaleFontXML("<broken", 2), "<broken");
}

// A font from outside goes through the rewrite and then the strict reader, as every font the
// game registers does. Texts that are no whole number reach the reader as they came (never
// as 0 or a wrapped number) and deep nesting is refused at once, so the reader refuses each.
TEST(BitmapFontUtils, BadFontsReachTheReaderUnchangedAndAreRefused) {
    const auto page = platform::Texture::fromColor(256, 256, 0xFFFFFFFF);
    // Builds a small font around one glyph. The advance is inserted as raw text, and extra
    // elements can be placed after the glyphs.
    auto font = [](const std::string& xadvance, const std::string& inside = "") {
        return R"(<font><info size="20"/><common lineHeight="24"/><chars><char id="65" width="10" xadvance=")" +
               xadvance + R"("/></chars>)" + inside + "</font>";
    };
    auto nested = [](int depth) {
        std::string x;
        for (int i = 0; i < depth; ++i) x += "<g>";
        for (int i = 0; i < depth; ++i) x += "</g>";
        return x;
    };
    // Each refusal is a part of the reader's message that quotes the value. For the lowest 64-bit
    // number it stops after the minus sign, because the two rewrites need not leave the same
    // digits.
    struct Case {
        const char* name;
        std::string xml;
        const char* refusal;
    } cases[] = {
        {"a word", font("abc"), R"(xadvance="abc")"},
        {"not a number", font("nan"), R"(xadvance="nan")"},
        {"an exponent", font("1e3"), R"(xadvance="1e3")"},
        // Adding -1 overflowed; halved it is a sound number, still far out of range.
        {"the lowest 64-bit number", font("-9223372036854775808"), R"(xadvance="-)"},
        {"past 64 bits", font("99999999999999999999"), R"(xadvance="99999999999999999999")"},
        {"10,000 levels deep", font("12", nested(10000)), "nested deeper than 64 levels"},
        {"100,000 levels deep", font("12", nested(100000)), "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rewriters get every bad font, since either could turn a bad value into one the
        // reader accepts.
        for (const std::string& rewritten :
             {BitmapFontUtils::scaleFontXML(c.xml, 0.5), BitmapFontUtils::adjustXML(c.xml, {.xadvance = -1})}) {
            auto read = platform::BitmapFont::fromXml(page, rewritten);
            ASSERT_TRUE(std::holds_alternative<std::string>(read));
            EXPECT_NE(std::get<std::string>(read).find(c.refusal), std::string::npos) << std::get<std::string>(read);
        }
    }
    // The same font with a sound advance, or nested as deep as allowed, is rewritten and read.
    for (const std::string& xml : {font("12.7"), font("12", nested(60))}) {
        auto read = platform::BitmapFont::fromXml(page, BitmapFontUtils::adjustXML(xml, {.xadvance = -1}));
        ASSERT_TRUE(std::holds_alternative<std::shared_ptr<platform::BitmapFont>>(read));
        EXPECT_EQ(std::get<std::shared_ptr<platform::BitmapFont>>(read)->glyph(U'A', 20, false)->xAdvance, 11);
    }
    std::string logged;
    Log::logListener = [&](const std::string& line) { logged += line + "\n"; };
    EXPECT_EQ(BitmapFontUtils::scaleFontXML(font("12", nested(100000)), 2), font("12", nested(100000)));
    // The listener is global and refers to the local string, so it has to be removed before this
    // test ends.
    Log::logListener = nullptr;
    EXPECT_NE(logged.find("font XML refused: nested deeper than 64 levels"), std::string::npos) << logged;
    // One refusal writes one line, however deep the nesting goes.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
}
