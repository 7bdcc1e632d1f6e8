/*
 * Loads the textures, atlas and fonts that the display tests share from the source tree's test
 * data. The loaders unpack a variant of result or error string and report the error as a test
 * failure, so a broken data file shows its reason in the test that needed it.
 */
#pragma once
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/display/bitmap_font.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/display/texture.hpp"
#include "platform/display/texture_atlas.hpp"
#include "support/packaged_fonts.hpp"

namespace testing_support {

inline std::string displayData(const std::string& name) {
    return std::string(ZLM_SOURCE_DIR) + "/tests/data/display/" + name;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which BitmapFont::fromXml refuses.
inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::shared_ptr<platform::Texture> loadTexture(const std::string& path) {
    auto loaded = platform::Texture::fromFile(path);
    if (auto* error = std::get_if<std::string>(&loaded)) ADD_FAILURE() << *error;
    auto* texture = std::get_if<std::shared_ptr<platform::Texture>>(&loaded);
    // After a failure a 1 x 1 white texture stands in, so callers have a texture to go on with.
    return texture ? *texture : platform::Texture::fromColor(1, 1, 0xFFFFFFFF);
}

inline std::shared_ptr<platform::TextureAtlas> loadTestAtlas() {
    auto atlas = platform::TextureAtlas::fromXml(loadTexture(displayData("test_atlas.png")),
                                                 readText(displayData("test_atlas.xml")));
    if (auto* error = std::get_if<std::string>(&atlas)) ADD_FAILURE() << *error;
    // With an error inside, std::get throws after the failure is recorded, which ends the test
    // here.
    return std::get<std::shared_ptr<platform::TextureAtlas>>(atlas);
}

inline std::shared_ptr<platform::BitmapFont> loadTestFont() {
    auto font = platform::BitmapFont::fromXml(loadTexture(displayData("test_font.png")),
                                              readText(displayData("test_font.xml")));
    if (auto* error = std::get_if<std::string>(&font)) ADD_FAILURE() << *error;
    return std::get<std::shared_ptr<platform::BitmapFont>>(font);
}

// A registry with "Arial", "Arial Black" and the test bitmap font as "TestFont".
inline std::shared_ptr<platform::FontRegistry> testFonts() {
    auto fonts = std::make_shared<platform::FontRegistry>();
    // Here a set value means an error, and an empty one success.
    if (auto error = addPackagedFonts(*fonts)) ADD_FAILURE() << *error;
    fonts->add("TestFont", loadTestFont());
    return fonts;
}

}
