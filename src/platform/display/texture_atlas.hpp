#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/display/texture.hpp"

namespace platform {

// Named regions of one texture, read from the packer's XML:
//   <TextureAtlas imagePath="main.png">
//     <SubTexture name="icon.png" x y width height [frameX frameY frameWidth frameHeight]/>
//   </TextureAtlas>
// Names are kept as the file holds them ("icon_tokens.png"); regions are in the texture's
// pixels, frames as for Texture. Shared by the cache that loaded it and every user.
class TextureAtlas {
public:
    // A malformed document, or a region outside the texture, gives the reason instead.
    static std::variant<std::shared_ptr<TextureAtlas>, std::string> fromXml(std::shared_ptr<const Texture> texture,
                                                                            std::string_view xml);

    // Null when the atlas has no region of that name.
    std::shared_ptr<Texture> texture(std::string_view name) const;
    // Names starting with `prefix`, sorted (animation frames "run_01.png", "run_02.png", ...).
    std::vector<std::string> names(std::string_view prefix = {}) const;
    const std::shared_ptr<const Texture>& baseTexture() const { return m_texture; }
    const std::string& imagePath() const { return m_imagePath; }
    std::size_t size() const { return m_regions.size(); }

    explicit TextureAtlas(std::shared_ptr<const Texture> texture) : m_texture(std::move(texture)) {}

private:
    std::shared_ptr<const Texture> m_texture;
    std::string m_imagePath;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_regions;
};

}
