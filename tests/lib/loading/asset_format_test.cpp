/*
 * Feeds raw file contents to the asset formats and checks the decoded value or the refusal. Each
 * format's process() takes the bytes and returns a pair: content, whose type depends on the
 * format, and an error text for failures. Content is therefore tested for being set, or for its
 * type, before it is read. No state is shared between tests, and the formats take their limits
 * when they are built.
 */
#include "lib/loading/asset_format.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <string>

#include "lib/loading/asset_format_image.hpp"
#include "platform/audio/audio.hpp"
#include "platform/runtime/amf3_encoder.hpp"
#include "platform/runtime/bitmap.hpp"
#include "support/png_bytes.hpp"

using lib::Json;
using testing_support::pngOf;

TEST(AssetFormat, JsonIsParsedWithinItsBounds) {
    // The limits are a length of 64 and a nesting depth of 3. "[[[[1]]]]" nests four deep, and the
    // bracket with 80 spaces comes to 82 characters, so each case breaks one limit alone.
    const lib::AssetFormatJSON json(64, 3);
    // In the "not UTF-8" case the byte C3 opens a two-byte character, but 28 cannot continue one.
    struct Case {
        const char* name;
        std::string text;
        bool ok;
    } cases[] = {
        {"record", R"({"a":[1,2]})", true},
        {"byte-order mark", "\xEF\xBB\xBF[1]", true},
        {"too deep", "[[[[1]]]]", false},
        {"brackets in a text do not count", R"(["[[[[["])", true},
        {"garbage", "<html>oops</html>", false},
        {"empty", "", false},
        {"too large", "[" + std::string(80, ' ') + "]", false},
        {"not UTF-8", "[\"\xC3\x28\"]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = json.process(c.text);
        EXPECT_EQ(decoded.content.isSet(), c.ok) << decoded.error;
        // Content and error exclude each other here: a success has no error text, and a refusal
        // always explains itself.
        EXPECT_EQ(decoded.error.empty(), c.ok);
    }
    // A file holding only null decodes to nothing, which the folder treats as no content.
    EXPECT_FALSE(json.process("null").content.isSet());
}

TEST(AssetFormat, XmlGivesADocument) {
    auto decoded =
        lib::AssetFormatXML().process(R"(<TextureAtlas imagePath="a.png"><SubTexture name="x"/></TextureAtlas>)");
    ASSERT_TRUE(decoded.content.is<pugi::xml_document>());
    auto doc = decoded.content.as<pugi::xml_document>();
    EXPECT_STREQ(doc->child("TextureAtlas").attribute("imagePath").value(), "a.png");
    EXPECT_FALSE(lib::AssetFormatXML().process("<a><b></a>").content.isSet());
}

TEST(AssetFormat, BytesTextAmfAndSound) {
    // The plain format does no decoding and wraps the bytes as a binary JSON value.
    EXPECT_EQ(lib::AssetFormat().process("\x01\x02").content.json(), Json::binary({1, 2}));
    EXPECT_EQ(lib::AssetFormatText().process("héllo").content.str(), "héllo");
    auto amf = platform::Amf3Encoder::encode(Json{{"a", 1}});
    ASSERT_TRUE(amf);
    EXPECT_EQ(lib::AssetFormatAMF().process(std::string(amf->begin(), amf->end())).content.json(), Json({{"a", 1}}));
    EXPECT_FALSE(lib::AssetFormatAMF().process("\x0A\x0B").content.isSet());
    // The text begins like an MP3 tag but holds no sound, so a familiar start is not enough to
    // pass.
    auto junk = lib::AssetFormatSound().process("ID3...");
    EXPECT_FALSE(junk.content.isSet());
    EXPECT_FALSE(junk.error.empty());
    // Binary mode keeps the bytes unchanged on every platform. If the file cannot be opened, click
    // stays empty and the type check below stops the test.
    std::ifstream in(std::string(ZLM_ASSETS_DIR) + "/sounds/click.mp3", std::ios::binary);
    std::string click((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto sound = lib::AssetFormatSound().process(click);
    ASSERT_TRUE(sound.content.is<platform::AudioClip>()) << sound.error;
    EXPECT_NEAR(sound.content.as<platform::AudioClip>()->lengthMs(), 60, 1) << "decoded, not raw bytes";
}

TEST(AssetFormat, PicturesDecodeToBitmaps) {
    auto decoded = lib::AssetFormatImage().process(pngOf(3, 2));
    ASSERT_TRUE(decoded.content.is<platform::Bitmap>()) << decoded.error;
    auto bitmap = decoded.content.as<platform::Bitmap>();
    EXPECT_EQ(bitmap->width, 3);
    EXPECT_EQ(bitmap->height, 2);
    EXPECT_EQ(bitmap->pixels[3], 0x80);
    EXPECT_FALSE(lib::AssetFormatImage().process("not a picture").content.isSet());
}

// A folder of friends' pictures takes small ones only; the refusal names the size.
TEST(AssetFormat, PicturesPastTheFormatsBudgetAreRefused) {
    const lib::AssetFormatImage friends(platform::kFriendPicture);
    // The budget belongs to the format object: this one takes 64x64 but refuses 1100x4, while a
    // format built without it accepts that same picture in the last check.
    EXPECT_TRUE(friends.process(pngOf(64, 64)).content.is<platform::Bitmap>());
    auto refused = friends.process(pngOf(1100, 4));
    EXPECT_FALSE(refused.content.isSet());
    EXPECT_NE(refused.error.find("1100x4 is too large"), std::string::npos) << refused.error;
    EXPECT_TRUE(lib::AssetFormatImage().process(pngOf(1100, 4)).content.is<platform::Bitmap>());
}

TEST(AssetFormat, DefaultTableHasNoCodeFormat) {
    const lib::FormatTable table = lib::defaultFormats();
    for (const char* ext : {"default", "png", "jpg", "json", "xml", "amf", "mp3"}) EXPECT_TRUE(table.count(ext)) << ext;
    // The names above together with this count fix the table exactly, so adding a format means
    // changing both.
    EXPECT_EQ(table.size(), 7u);
}
