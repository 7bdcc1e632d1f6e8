/*
 * Hands GLB bytes to the platform's loader and returns the finished node tree, or an error text,
 * as the decoded value.
 */
#include "lib/loading/asset_format_model3d.hpp"

#include <cstdint>
#include <memory>
#include <span>

#include "platform/scene/gltf_loader.hpp"
#include "platform/scene/scene_node.hpp"

namespace lib {

AssetFormat::Decoded AssetFormatModel3D::process(std::string_view bytes) const {
    if (bytes.empty()) return {Value(), "content_null"};
    auto loaded = platform::scene::loadGlb(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "model");
    if (!loaded) return {Value(), loaded.error};
    // Ownership of the tree moves from the load result to a shared pointer, which the content then
    // holds.
    std::shared_ptr<platform::scene::SceneNode> node(std::move(loaded.value));
    return {Value::object(std::move(node)), {}};
}

}
