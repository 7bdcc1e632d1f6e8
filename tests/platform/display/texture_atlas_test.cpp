/*
 * Checks the way from an atlas document to named textures that share one root, and the refusal of
 * bad documents and pictures. Loading functions return either the result or a string with the
 * reason, so the failure tests first check which of the two they got and then look for a telling
 * fragment in it. The remaining tests follow sizes, regions and texture coordinates through
 * trimming and nesting.
 */
#include "platform/display/texture_atlas.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/display/display_fixtures.hpp"

using namespace platform;
using testing_support::loadTestAtlas;

TEST(TextureAtlas, RegionsAndTrimFramesAsThePackerWroteThem) {
    auto atlas = loadTestAtlas();
    EXPECT_EQ(atlas->imagePath(), "test_atlas.png");
    EXPECT_EQ(atlas->size(), 4u);
    auto red = atlas->texture("red.png");
    ASSERT_TRUE(red);
    // An untrimmed picture has no frame, so its width is simply that of the stored pixels.
    EXPECT_FALSE(red->frame());
    EXPECT_EQ(red->width(), 16);

    auto dot = atlas->texture("blue_dot.png");
    ASSERT_TRUE(dot);
    ASSERT_TRUE(dot->frame());
    // The frame is measured from the stored pixels: they lie at (6, 6) in the picture, so the
    // picture starts at (-6, -6) from them.
    EXPECT_EQ(*dot->frame(), (Rectangle{-6, -6, 20, 20}));
    EXPECT_EQ(dot->width(), 20);                             // the untrimmed picture
    EXPECT_EQ(dot->nativeWidth(), 8);                        // the stored pixels
    EXPECT_EQ(&dot->root(), &atlas->baseTexture()->root());  // one GPU texture for all
}

TEST(TextureAtlas, UnknownNameIsNull) {
    auto atlas = loadTestAtlas();
    EXPECT_EQ(atlas->texture("red"), nullptr);  // names keep their ".png"
    EXPECT_EQ(atlas->texture("missing.png"), nullptr);
    // The argument matches the start of a name, not any part of it: "green.png" contains "re" too
    // but is not listed.
    EXPECT_EQ(atlas->names("re"), (std::vector<std::string>{"red.png"}));
}

TEST(TextureAtlas, BadDocumentsGiveAReason) {
    // These 64 × 64 pixels are the limit that the cases are measured against: x = 60 with width 10
    // ends at 70, and a frame height of 65 is one too many.
    auto texture = Texture::fromColor(64, 64, 0xFFFFFFFF);
    // "mentions" must appear in the reason, so rewording a message in the parser means changing
    // its case here.
    struct Case {
        const char* name;
        const char* xml;
        const char* mentions;
    };
    // 70 nested elements go past the limit of 64 levels. The string must outlive the table of
    // cases, which keeps only a pointer to its characters.
    std::string deep = "<TextureAtlas>";
    for (int i = 0; i < 70; ++i) deep += "<g>";
    for (int i = 0; i < 70; ++i) deep += "</g>";
    deep += "</TextureAtlas>";
    // A number has to fill its whole attribute: "5px" and an empty value are refused just as "abc"
    // is. Values that parse but are not finite, or no longer are as a float, need cases of their
    // own, because comparisons with NaN are false and a plain range check can let it through.
    const Case cases[] = {
        {"not XML", "<TextureAtlas><SubTexture", "atlas XML"},
        {"wrong root", "<Atlas/>", "TextureAtlas"},
        {"no name", R"(<TextureAtlas><SubTexture x="0" y="0" width="1" height="1"/></TextureAtlas>)", "without a name"},
        {"no size", R"(<TextureAtlas><SubTexture name="a.png" x="0" y="0"/></TextureAtlas>)", "lacks width"},
        {"outside", R"(<TextureAtlas><SubTexture name="a.png" x="60" y="0" width="10" height="1"/></TextureAtlas>)",
         "outside"},
        // NaN passed every size comparison and reached the texture.
        {"NaN width", R"(<TextureAtlas><SubTexture name="a.png" x="0" y="0" width="nan" height="1"/></TextureAtlas>)",
         "width that is not a number"},
        {"infinite height",
         R"(<TextureAtlas><SubTexture name="a.png" x="0" y="0" width="1" height="inf"/></TextureAtlas>)",
         "height that is not a number"},
        {"letters", R"(<TextureAtlas><SubTexture name="a.png" x="abc" y="0" width="1" height="1"/></TextureAtlas>)",
         "x that is not a number"},
        {"units", R"(<TextureAtlas><SubTexture name="a.png" x="0" y="5px" width="1" height="1"/></TextureAtlas>)",
         "y that is not a number"},
        {"empty number", R"(<TextureAtlas><SubTexture name="a.png" x="" y="0" width="1" height="1"/></TextureAtlas>)",
         "x that is not a number"},
        {"frame of negative size",
         R"(<TextureAtlas><SubTexture name="a.png" x="0" y="0" width="4" height="4" frameX="-1" frameY="-1" frameWidth="-6" frameHeight="6"/></TextureAtlas>)",
         "frame of negative size"},
        {"NaN frame offset",
         R"(<TextureAtlas><SubTexture name="a.png" x="0" y="0" width="4" height="4" frameX="nan" frameWidth="6" frameHeight="6"/></TextureAtlas>)",
         "frameX that is not a number"},
        // 1e300 became an infinite float, and the texture's width with it.
        {"frame far past a float",
         R"(<TextureAtlas><SubTexture name="a.png" x="0" y="0" width="4" height="4" frameWidth="1e300" frameHeight="6"/></TextureAtlas>)",
         "frameWidth larger than the texture"},
        {"frame offset far past a float",
         R"(<TextureAtlas><SubTexture name="a.png" x="0" y="0" width="4" height="4" frameX="-1e300" frameWidth="6" frameHeight="6"/></TextureAtlas>)",
         "frameX larger than the texture"},
        {"frame one past the texture",
         R"(<TextureAtlas><SubTexture name="a.png" x="0" y="0" width="4" height="4" frameY="-1" frameWidth="6" frameHeight="65"/></TextureAtlas>)",
         "frameHeight larger than the texture"},
        {"nested deeply", deep.c_str(), "nested deeper than 64 levels"},
        {"one name twice",
         R"(<TextureAtlas><SubTexture name="a.png" x="0" y="0" width="1" height="1"/><SubTexture name="a.png" x="2" y="0" width="1" height="1"/></TextureAtlas>)",
         "\"a.png\" appears twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = TextureAtlas::fromXml(texture, c.xml);
        ASSERT_TRUE(std::holds_alternative<std::string>(result));
        EXPECT_NE(std::get<std::string>(result).find(c.mentions), std::string::npos) << std::get<std::string>(result);
    }
}

TEST(Texture, CompressedNamesReadThePngStandIn) {
    // Only the .atf ending is swapped and the folder is kept; a .jpg path comes back unchanged.
    EXPECT_EQ(resolveTexturePath("atlases/main.atf"), "atlases/main.png");
    EXPECT_EQ(resolveTexturePath("3d/skybox.jpg"), "3d/skybox.jpg");
    auto missing = Texture::fromFile("/nonexistent/picture.atf");
    ASSERT_TRUE(std::holds_alternative<std::string>(missing));
    // The reason names the .png that was looked for, not the .atf that was asked for.
    EXPECT_NE(std::get<std::string>(missing).find("picture.png"), std::string::npos);
}

TEST(Texture, CorruptPictureGivesAReason) {
    // Starts like a PNG but breaks off after a few bytes, so the decoder has to report failure
    // rather than trust the start. Empty input below must give a reason as well.
    const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    auto result = decodeBitmap(junk);
    EXPECT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_TRUE(std::holds_alternative<std::string>(decodeBitmap({})));
}

TEST(Texture, SubTextureOfASubTextureStaysInTheRoot) {
    auto base = Texture::fromColor(100, 100, 0xFFFFFFFF);
    auto a = Texture::subTexture(base, {10, 20, 50, 50});
    auto b = Texture::subTexture(a, {5, 5, 10, 10}, Rectangle{-1, -2, 12, 14});
    // Regions add up to root coordinates: (10 + 5, 20 + 5) = (15, 25). The uv is that region over
    // the root's 100 pixels, so x is 15 / 100 = 0.15. The width of 12 comes from the frame, which
    // changes neither.
    EXPECT_EQ(b->region(), (Rectangle{15, 25, 10, 10}));
    EXPECT_EQ(b->width(), 12);
    EXPECT_EQ(b->uv(), (Rectangle{0.15f, 0.25f, 0.1f, 0.1f}));
}
