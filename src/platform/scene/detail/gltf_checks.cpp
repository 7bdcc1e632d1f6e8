// The checks a parsed model passes before anything is built from it: every index points at
// something that exists, every view lies inside its buffer, every number the loader copies
// is finite, the file is self-contained and asks for no extension the loader lacks.
#include <cmath>

#include <tiny_gltf.h>

#include "platform/scene/detail/gltf_parts.hpp"

namespace platform::scene::detail {

namespace {

// What the loader reads: unlit materials are drawn as they are.
constexpr const char* kKnownExtensions[] = {"KHR_materials_unlit"};

// With an empty list no index passes.
template <class List>
bool inRange(int index, const List& list) {
    return index >= 0 && std::size_t(index) < list.size();
}
// -1 means "none" where glTF makes the reference optional.
template <class List>
bool noneOrInRange(int index, const List& list) {
    // Other negative numbers still fail: -2 goes on to inRange and is refused.
    return index == -1 || inRange(index, list);
}

// An empty list passes, which matters because tinygltf leaves bounds and node placements empty
// when the file omits them.
bool allFinite(const std::vector<double>& values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

std::string n(std::size_t i) { return std::to_string(i); }

// Views are checked before accessors, but an accessor's own view index is still tested before it
// is used to look up a length.
std::string checkViews(const tinygltf::Model& model) {
    for (std::size_t i = 0; i < model.buffers.size(); ++i)
        if (!model.buffers[i].uri.empty() && model.buffers[i].uri.rfind("data:", 0) != 0)
            return "buffer " + n(i) + " is an external file: models must be self-contained";
    for (std::size_t i = 0; i < model.bufferViews.size(); ++i)
        if (auto e = viewError(model, int(i)); !e.empty()) return e;
    for (std::size_t i = 0; i < model.accessors.size(); ++i) {
        const auto& a = model.accessors[i];
        if (!noneOrInRange(a.bufferView, model.bufferViews)) return "accessor " + n(i) + " has no buffer view";
        // Only the start is tested here. Whether the elements fit is left to locate, which also
        // knows how many components the reader expects. A start equal to the view's length passes.
        if (a.bufferView >= 0 && a.byteOffset > model.bufferViews[std::size_t(a.bufferView)].byteLength)
            return "accessor " + n(i) + " starts past its buffer view";
        if (!allFinite(a.minValues) || !allFinite(a.maxValues))
            return "accessor " + n(i) + " has a bound that is not finite";
    }
    return {};
}

// Unlike a buffer, an image is refused for having any uri left on it, whatever its prefix; it must
// already hold picture bytes.
std::string checkPictures(const tinygltf::Model& model) {
    for (std::size_t i = 0; i < model.images.size(); ++i) {
        const auto& image = model.images[i];
        if (!image.uri.empty()) return "image " + n(i) + " is an external file: models must be self-contained";
        if (image.image.empty()) return "image " + n(i) + " has no picture";
    }
    for (std::size_t i = 0; i < model.textures.size(); ++i) {
        // The image is required although glTF lets a texture leave it out; the sampler stays
        // optional.
        if (!inRange(model.textures[i].source, model.images)) return "texture " + n(i) + " has no image";
        if (!noneOrInRange(model.textures[i].sampler, model.samplers)) return "texture " + n(i) + " has no sampler";
    }
    for (std::size_t i = 0; i < model.materials.size(); ++i) {
        const auto& m = model.materials[i];
        // A slot holds -1 when the material has no such texture, so a plain coloured material
        // passes with all five at -1.
        const int textures[] = {m.pbrMetallicRoughness.baseColorTexture.index,
                                m.pbrMetallicRoughness.metallicRoughnessTexture.index, m.normalTexture.index,
                                m.occlusionTexture.index, m.emissiveTexture.index};
        for (int t : textures)
            if (!noneOrInRange(t, model.textures)) return "material " + n(i) + " uses a texture that does not exist";
        if (!allFinite(m.pbrMetallicRoughness.baseColorFactor) || !allFinite(m.emissiveFactor))
            return "material " + n(i) + " has a colour that is not finite";
    }
    return {};
}

// Covers the references between meshes, nodes, skins and scenes, so that later code can index the
// model's lists with them.
std::string checkTree(const tinygltf::Model& model) {
    for (std::size_t i = 0; i < model.meshes.size(); ++i)
        for (const auto& p : model.meshes[i].primitives) {
            // A primitive may have no material; buildGeometry hands that -1 on in its materials
            // list.
            if (!noneOrInRange(p.material, model.materials))
                return "mesh " + n(i) + " uses a material that does not exist";
            if (!noneOrInRange(p.indices, model.accessors)) return "mesh " + n(i) + " has no index accessor";
            // An attribute that is listed must name a real accessor, so -1 is not accepted here as
            // it is for the indices above.
            for (const auto& [name, accessor] : p.attributes)
                if (!inRange(accessor, model.accessors))
                    return "mesh " + n(i) + " attribute " + name + ": accessor " + std::to_string(accessor) +
                           " missing";
        }
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const auto& node = model.nodes[i];
        if (!noneOrInRange(node.mesh, model.meshes) || !noneOrInRange(node.skin, model.skins))
            return "node " + n(i) + " uses a mesh or skin that does not exist";
        for (int child : node.children)
            if (!inRange(child, model.nodes)) return "node " + n(i) + " has a child that does not exist";
        // A node gives either a matrix or separate parts, and the ones it leaves out are empty and
        // pass.
        if (!allFinite(node.translation) || !allFinite(node.rotation) || !allFinite(node.scale) ||
            !allFinite(node.matrix))
            return "node " + n(i) + " has a placement that is not finite";
    }
    for (std::size_t i = 0; i < model.skins.size(); ++i) {
        for (int joint : model.skins[i].joints)
            if (!inRange(joint, model.nodes)) return "skin " + n(i) + " has a joint that does not exist";
        // Leaving the matrices out is allowed: buildSkin then uses an identity matrix for each
        // joint.
        if (!noneOrInRange(model.skins[i].inverseBindMatrices, model.accessors))
            return "skin " + n(i) + " has no inverse bind accessor";
    }
    for (std::size_t i = 0; i < model.scenes.size(); ++i)
        for (int root : model.scenes[i].nodes)
            if (!inRange(root, model.nodes)) return "scene " + n(i) + " has a node that does not exist";
    return {};
}

// Tests samplers before channels. Both sampler accessors are required, because a key time without
// a value, or the reverse, cannot be sampled.
std::string checkAnimations(const tinygltf::Model& model) {
    for (std::size_t i = 0; i < model.animations.size(); ++i) {
        const auto& animation = model.animations[i];
        const std::string what = "animation " + n(i);
        for (const auto& s : animation.samplers) {
            if (!inRange(s.input, model.accessors) || !inRange(s.output, model.accessors))
                return what + " has a sampler without its accessors";
            // The match is exact and case-sensitive. A file that names no interpolation passes,
            // since tinygltf fills in LINEAR.
            if (s.interpolation != "LINEAR" && s.interpolation != "STEP" && s.interpolation != "CUBICSPLINE")
                return what + ": unknown interpolation \"" + s.interpolation + "\"";
        }
        for (const auto& ch : animation.channels)
            if (!inRange(ch.sampler, animation.samplers) || !inRange(ch.target_node, model.nodes))
                return what + " has a channel without its sampler or node";
    }
    return {};
}

}

// Checks the index itself as well, so it can be called for a single view without checkViews having
// run.
std::string viewError(const tinygltf::Model& model, int index) {
    if (!inRange(index, model.bufferViews)) return "buffer view " + std::to_string(index) + " does not exist";
    const auto& view = model.bufferViews[std::size_t(index)];
    const std::string what = "buffer view " + std::to_string(index);
    if (!inRange(view.buffer, model.buffers)) return what + " has no buffer";
    const std::size_t size = model.buffers[std::size_t(view.buffer)].data.size();
    // The length is compared with the room left after the offset, so nothing can overflow: in a
    // buffer of 100 bytes, a view at 90 with length 20 fails because 20 > 10.
    if (view.byteOffset > size || view.byteLength > size - view.byteOffset) return what + " runs past its buffer";
    return {};
}

// Looks only at required extensions. One that is merely used does not stop the model, as glTF lets
// a loader ignore those.
std::string checkModel(const tinygltf::Model& model) {
    for (const auto& name : model.extensionsRequired) {
        bool known = false;
        for (const char* k : kKnownExtensions) known = known || name == k;
        if (!known) return "the model requires the extension " + name + ", which is not supported";
    }
    // The first failure ends the run, so the caller gets one message. Each check tests its own
    // indices before using them and needs no other to have run first. All four need the same
    // signature for this list to have one pointer type.
    for (auto check : {&checkViews, &checkPictures, &checkTree, &checkAnimations})
        if (auto e = check(model); !e.empty()) return e;
    return {};
}

}
