/*
 * Builds a name-to-region lookup from an atlas description, all regions sharing one texture.
 * Loading is all or nothing: the first fault returns its reason and the partly filled atlas is
 * dropped. Numbers are checked as doubles and only then narrowed to floats for the sub-texture.
 * Later lookups just read the finished map.
 */
#include "platform/display/texture_atlas.hpp"

#include <cmath>

#include <pugixml.hpp>

#include "platform/display/detail/xml_depth.hpp"
#include "platform/display/detail/xml_number.hpp"

namespace platform {

std::variant<std::shared_ptr<TextureAtlas>, std::string> TextureAtlas::fromXml(std::shared_ptr<const Texture> texture,
                                                                               std::string_view xml) {
    // Must come first, since the bounds checks below read the texture's size.
    if (!texture) return std::string("atlas without a texture");
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
        return std::string("atlas XML: ") + parsed.description() + " at offset " + std::to_string(parsed.offset);
    if (!detail::xmlDepthWithin(doc)) {
        return "atlas XML: nested deeper than " + std::to_string(detail::kMaxXmlDepth) + " levels";
    }
    auto rootNode = doc.child("TextureAtlas");
    if (!rootNode) return std::string("atlas XML: no <TextureAtlas> element");

    auto atlas = std::make_shared<TextureAtlas>(texture);
    atlas->m_imagePath = rootNode.attribute("imagePath").as_string();
    for (auto node : rootNode.children("SubTexture")) {
        std::string name = node.attribute("name").as_string();
        // A missing attribute reads as an empty string, so an absent name and an empty one both
        // end here.
        if (name.empty()) return std::string("atlas XML: a SubTexture without a name");
        // Without this check the assignment at the end of the loop would silently replace the
        // earlier region.
        if (atlas->m_regions.contains(name)) return "atlas XML: SubTexture \"" + name + "\" appears twice";
        double box[4] = {};
        const char* const boxNames[] = {"x", "y", "width", "height"};
        for (int i = 0; i < 4; ++i) {
            // Presence is tested apart from the parsing, so the message can tell a missing
            // attribute from a bad number.
            if (!node.attribute(boxNames[i])) return "atlas XML: SubTexture \"" + name + "\" lacks " + boxNames[i];
            std::optional<double> v = detail::xmlNumber(node.attribute(boxNames[i]));
            if (!v) return "atlas XML: SubTexture \"" + name + "\" has " + boxNames[i] + " that is not a number";
            box[i] = *v;
        }
        // Touching the edge is allowed: in a texture 128 wide, x 96 with width 32 fits and x 97
        // does not. A width or height of zero passes too.
        if (box[0] < 0 || box[1] < 0 || box[2] < 0 || box[3] < 0 || box[0] + box[2] > texture->nativeWidth() ||
            box[1] + box[3] > texture->nativeHeight()) {
            return "atlas XML: SubTexture \"" + name + "\" lies outside the texture";
        }
        Rectangle region{float(box[0]), float(box[1]), float(box[2]), float(box[3])};
        std::optional<Rectangle> frame;
        // A frame needs both its sizes; with either one absent, the other frame attributes are
        // ignored and the region counts as untrimmed.
        if (node.attribute("frameWidth") && node.attribute("frameHeight")) {
            double f[4] = {};
            const char* const frameNames[] = {"frameX", "frameY", "frameWidth", "frameHeight"};
            for (int i = 0; i < 4; ++i) {
                // An absent offset is 0; one that is there must be a number.
                if (i < 2 && !node.attribute(frameNames[i])) continue;
                std::optional<double> v = detail::xmlNumber(node.attribute(frameNames[i]));
                if (!v) return "atlas XML: SubTexture \"" + name + "\" has " + frameNames[i] + " that is not a number";
                f[i] = *v;
            }
            if (f[2] < 0 || f[3] < 0) return "atlas XML: SubTexture \"" + name + "\" has a frame of negative size";
            // The untrimmed frame around a region is never larger than the page it was packed
            // into: that keeps every number far inside a float.
            const double sides[4] = {texture->nativeWidth(), texture->nativeHeight(), texture->nativeWidth(),
                                     texture->nativeHeight()};
            // The absolute value matters for the offsets, which may be negative: on a page 256
            // wide, a frameX of -10 passes and -300 is refused.
            for (int i = 0; i < 4; ++i) {
                if (std::abs(f[i]) > sides[i]) {
                    return "atlas XML: SubTexture \"" + name + "\" has " + frameNames[i] + " larger than the texture";
                }
            }
            frame = Rectangle{float(f[0]), float(f[1]), float(f[2]), float(f[3])};
        }
        atlas->m_regions[name] = Texture::subTexture(texture, region, frame);
    }
    return atlas;
}

// The map's transparent comparator lets a string_view be looked up without building a string.
std::shared_ptr<Texture> TextureAtlas::texture(std::string_view name) const {
    auto it = m_regions.find(name);
    return it == m_regions.end() ? nullptr : it->second;
}

// Visits every entry; an empty prefix matches them all. The order is by character, not by number,
// so "run_10" comes before "run_2".
std::vector<std::string> TextureAtlas::names(std::string_view prefix) const {
    std::vector<std::string> result;
    for (const auto& [name, region] : m_regions) {
        if (name.starts_with(prefix)) result.push_back(name);
    }
    return result;
}

}
