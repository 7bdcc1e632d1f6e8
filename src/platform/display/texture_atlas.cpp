#include "platform/display/texture_atlas.hpp"

#include <pugixml.hpp>

namespace platform {

std::variant<std::shared_ptr<TextureAtlas>, std::string> TextureAtlas::fromXml(
    std::shared_ptr<const Texture> texture, std::string_view xml) {
    if (!texture) return std::string("atlas without a texture");
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) return std::string("atlas XML: ") + parsed.description() + " at offset " +
                        std::to_string(parsed.offset);
    auto rootNode = doc.child("TextureAtlas");
    if (!rootNode) return std::string("atlas XML: no <TextureAtlas> element");

    auto atlas = std::make_shared<TextureAtlas>(texture);
    atlas->m_imagePath = rootNode.attribute("imagePath").as_string();
    for (auto node : rootNode.children("SubTexture")) {
        std::string name = node.attribute("name").as_string();
        if (name.empty()) return std::string("atlas XML: a SubTexture without a name");
        for (const char* required : {"x", "y", "width", "height"}) {
            if (!node.attribute(required)) {
                return "atlas XML: SubTexture \"" + name + "\" lacks " + required;
            }
        }
        Rectangle region{node.attribute("x").as_float(), node.attribute("y").as_float(),
                         node.attribute("width").as_float(), node.attribute("height").as_float()};
        if (region.x < 0 || region.y < 0 || region.width < 0 || region.height < 0 ||
            region.right() > texture->nativeWidth() || region.bottom() > texture->nativeHeight()) {
            return "atlas XML: SubTexture \"" + name + "\" lies outside the texture";
        }
        std::optional<Rectangle> frame;
        if (node.attribute("frameWidth") && node.attribute("frameHeight")) {
            frame = Rectangle{node.attribute("frameX").as_float(), node.attribute("frameY").as_float(),
                              node.attribute("frameWidth").as_float(), node.attribute("frameHeight").as_float()};
        }
        atlas->m_regions[name] = Texture::subTexture(texture, region, frame);
    }
    return atlas;
}

std::shared_ptr<Texture> TextureAtlas::texture(std::string_view name) const {
    auto it = m_regions.find(name);
    return it == m_regions.end() ? nullptr : it->second;
}

std::vector<std::string> TextureAtlas::names(std::string_view prefix) const {
    std::vector<std::string> result;
    for (const auto& [name, region] : m_regions) {
        if (name.starts_with(prefix)) result.push_back(name);
    }
    return result;
}

}  // namespace platform
