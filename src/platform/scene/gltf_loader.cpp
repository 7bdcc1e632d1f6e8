// The glTF model loader. Sections:
//   [glb]        header and chunk checks before tinygltf sees the bytes
//   [tinygltf]   the one place the library is built, with file access and image decode ours
//   [materials]  unlit materials and their textures
//   [nodes]      the node tree, meshes and skins
//   [load]       putting it together
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include "platform/scene/gltf_loader.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>

#include "platform/runtime/json_limits.hpp"
#include "platform/scene/detail/gltf_parts.hpp"
#include "platform/scene/geometry.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"
#include "platform/scene/skin.hpp"
#include "platform/scene/texture.hpp"
#include "platform/scene/timeline.hpp"

namespace platform::scene {

namespace {

using Result = LoadResult<std::unique_ptr<SceneNode>>;
// 256 MiB, checked in loadGlbFile before the buffer is allocated. Bytes handed straight to loadGlb
// do not pass this check.
constexpr std::size_t kMaxFileBytes = 256u << 20;
// Bounds the recursion of Builder::node. Scene roots enter at depth 0, so a node at depth 64 is
// still built and one at depth 65 is refused.
constexpr int kMaxDepth = 64;
// The game's largest model has 45 KB of JSON and no list of more than a few hundred entries;
// its data lies in the binary chunk. Within these bounds the chunk is small enough to be
// parsed once more for what it asks the loader to build (detail::budgetError).
constexpr JsonLimits kJsonLimits{.maxBytes = 4u << 20,
                                 .maxDepth = 32,
                                 .maxObjectMembers = 10000,
                                 .maxArrayItems = 1u << 16,
                                 .maxStringBytes = 1u << 20};
// Vertices plus indices of all meshes together; meshes may share accessors, so this bounds
// what a small file can make the loader build.
constexpr std::size_t kMaxModelElements = 1u << 24;
// Decoded pixels of all the model's pictures together (64 MB); each one is also bounded.
constexpr std::int64_t kMaxModelPixels = std::int64_t(4) * kModelTexture.maxPixels;

// --- [glb] ----------------------------------------------------------------------------------

std::uint32_t word(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Copied with memcpy because the position in the file need not be aligned for a 32-bit read.
    // There is no bounds check here: the caller must know that four bytes follow `at`.
    std::uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;  // glb is little-endian, as are the machines we ship on
}

// Walks the container and returns an empty string when it is well formed, otherwise the reason.
// The smallest accepted size is 20 bytes: a 12-byte file header plus the 8-byte header of the
// first chunk. loadGlb must call this first, since its later steps rely on the length and JSON
// checks made here.
std::string checkGlb(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 20) return "too short for a glb file";
    if (word(bytes, 0) != 0x46546C67) return "not a glb file (bad magic)";
    if (word(bytes, 4) != 2) return "glb version " + std::to_string(word(bytes, 4)) + " is not 2";
    if (word(bytes, 8) != bytes.size()) return "glb length field does not match the file (truncated?)";
    std::size_t at = 12;
    for (int chunk = 0; at < bytes.size(); ++chunk) {
        // Keeps the two word() reads below inside the file, and also keeps `bytes.size() - at - 8`
        // from wrapping round when the chunk length is compared with it.
        if (bytes.size() - at < 8) return "glb chunk header cut short";
        std::size_t length = word(bytes, at);
        std::uint32_t type = word(bytes, at + 4);
        if (chunk == 0 && type != 0x4E4F534A) return "glb does not start with its JSON chunk";
        // Compared by subtraction, so a huge length cannot overflow a sum. With 100 bytes in the
        // file and `at` at 12, a chunk may hold at most 80 bytes.
        if (length > bytes.size() - at - 8) return "glb chunk runs past the end of the file (truncated?)";
        if (chunk == 0) {
            // tinygltf's value parser recurses per level: the chunk is checked by the bounded
            // reader first (padding at its end dropped).
            std::string_view json(reinterpret_cast<const char*>(bytes.data() + at + 8), length);
            while (!json.empty() && (json.back() == ' ' || json.back() == '\0')) json.remove_suffix(1);
            if (auto e = checkJsonText(json, kJsonLimits); !e.empty()) return "glb JSON chunk refused: " + e;
            // Runs only on text that checkJsonText has accepted, as this second parse relies on
            // its bounds for size and depth.
            if (auto e = detail::budgetError(json); !e.empty()) return "glb JSON chunk refused: " + e;
        }
        // The length was checked against the bytes left, so this lands on the next chunk header or
        // exactly on the end of the file, which ends the loop.
        at += 8 + length;
    }
    return {};
}

// --- [tinygltf] -----------------------------------------------------------------------------

bool noFileExists(const std::string&, void*) { return false; }
std::string samePath(const std::string& path, void*) { return path; }
// A model that names an external file fails with this message, which ends up in the loader's error
// text.
bool refuseRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "external file " + path + " is not read: models must be self-contained\n";
    return false;
}
bool refuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not allowed\n";
    return false;
}

// Pictures are decoded by our own texture code, with its size limits. tinygltf hands over
// an image's buffer view without checking that it lies inside its buffer, so the view is
// checked here, against the model being parsed, before a byte of it is read.
struct ImageContext {
    const tinygltf::Model* model;  // being parsed: its buffers and views are already read
    // What is left for the pictures still to come; decodeImage lowers it after each success, so
    // the limit holds for the whole model and not just per picture.
    std::int64_t pixelsLeft = kMaxModelPixels;
};

// Called by tinygltf for each picture while it parses. `user` is the ImageContext registered in
// loadGlb. Returning false makes the picture an error of the model instead of leaving a gap, and
// the text appended to `err` tells which check refused it.
bool decodeImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void* user) {
    auto& context = *static_cast<ImageContext*>(user);
    const auto& model = *context.model;
    if (image->bufferView >= 0) {
        if (auto e = detail::viewError(model, image->bufferView); !e.empty()) {
            if (err) *err += "image " + std::to_string(index) + ": " + e + "\n";
            return false;
        }
        // The size arrives as an int, so a view too long for that type would come through changed.
        // Comparing it with the view's own length catches this before the decoder is given a wrong
        // byte count; a negative size counts as 0.
        if (model.bufferViews[std::size_t(image->bufferView)].byteLength != std::size_t(std::max(size, 0))) {
            if (err) *err += "image " + std::to_string(index) + " is too large\n";
            return false;
        }
    }
    PictureBudget budget = kModelTexture;
    // The tighter of the two limits applies. If the model has 1,000,000 pixels left and one
    // picture may have more, this picture may still have only 1,000,000.
    budget.maxPixels = std::min(budget.maxPixels, context.pixelsLeft);
    auto decoded = Texture::fromEncoded({bytes, std::size_t(std::max(size, 0))}, budget);
    if (!decoded) {
        if (err) *err += "embedded picture: " + decoded.error + "\n";
        return false;
    }
    const Texture& t = *decoded.value;
    context.pixelsLeft -= std::int64_t(t.width()) * t.height();
    image->width = t.width();
    image->height = t.height();
    // Builder::texture accepts only this layout: four channels of one byte each, so a 2 x 2
    // picture must carry 16 bytes.
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = t.pixels();
    return true;
}

// --- [materials] ----------------------------------------------------------------------------

class Builder {
public:
    explicit Builder(const tinygltf::Model& model) : m_model(model) {}

    std::string build(SceneNode& root);

private:
    std::shared_ptr<const Texture> texture(int textureIndex);
    std::shared_ptr<Material> material(int index);
    std::string node(int index, SceneNode& parent, int depth);
    std::string attachSkins();

    // Held by reference, so the model must outlive the builder.
    const tinygltf::Model& m_model;
    // Keyed by image index and not by texture index: two glTF textures that name the same image
    // share one Texture.
    std::unordered_map<int, std::shared_ptr<const Texture>> m_textures;
    std::unordered_map<int, std::shared_ptr<Material>> m_materials;
    std::unordered_map<int, std::shared_ptr<Geometry>> m_geometries;
    // For each glTF mesh, the material index of every sub-mesh in order, filled by buildGeometry.
    // Kept beside the geometry because later nodes using the same mesh need the list too.
    std::unordered_map<int, std::vector<int>> m_geometryMaterials;
    std::unordered_map<int, std::shared_ptr<Skin>> m_skins;
    std::unordered_map<int, SceneNode*> m_nodes;  // glTF node index -> our node (not owned)
    // Skinned meshes with their skin index, waiting for attachSkins: a joint may come later in the
    // tree than the mesh that uses it.
    std::vector<std::pair<Mesh*, int>> m_skinned;
    std::size_t m_elements = 0;  // vertices and indices of every mesh built so far
};

// Returns null for an absent or inconsistent texture, which is not an error: the material then
// shows its plain colour.
std::shared_ptr<const Texture> Builder::texture(int textureIndex) {
    if (textureIndex < 0 || std::size_t(textureIndex) >= m_model.textures.size()) return nullptr;
    int source = m_model.textures[std::size_t(textureIndex)].source;
    if (source < 0 || std::size_t(source) >= m_model.images.size()) return nullptr;
    auto& cached = m_textures[source];
    if (!cached) {
        const auto& image = m_model.images[std::size_t(source)];
        // The pixel count must match the stated size exactly. On a mismatch the cache entry stays
        // null, so a later request checks again and gets the same answer.
        if (image.width <= 0 || image.height <= 0 || image.component != 4 ||
            image.image.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
            return nullptr;
        cached = std::make_shared<Texture>(image.width, image.height, image.image);
    }
    return cached;
}

// One material per glTF material, shared by the meshes that use it; colour, alpha and
// texture from the base colour, sides from doubleSided. There is no lighting to read.
std::shared_ptr<Material> Builder::material(int index) {
    auto& cached = m_materials[index];
    if (cached) return cached;
    // A primitive without a material arrives with a negative index and gets a white, opaque
    // default, cached under that index like the others.
    if (index < 0 || std::size_t(index) >= m_model.materials.size()) {
        cached = std::make_shared<Material>("");
        return cached;
    }
    const auto& m = m_model.materials[std::size_t(index)];
    const auto& factor = m.pbrMetallicRoughness.baseColorFactor;
    std::uint32_t colour = 0xFFFFFF;
    float alpha = 1.0f;
    if (factor.size() == 4) {
        // Clamped before rounding so that a channel cannot spill into its neighbour. A factor of
        // 1.0, 0.5, 0.0 gives 255, 128, 0 and so 0xFF8000. Alpha is passed on as it is, since
        // Material clamps it itself.
        auto channel = [](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
        colour = channel(factor[0]) << 16 | channel(factor[1]) << 8 | channel(factor[2]);
        alpha = float(factor[3]);
    }
    cached = std::make_shared<Material>(m.name, texture(m.pbrMetallicRoughness.baseColorTexture.index), colour, alpha);
    cached->setTwoSided(m.doubleSided);
    return cached;
}

// --- [nodes] --------------------------------------------------------------------------------

void placeNode(const tinygltf::Node& from, SceneNode& to) {
    if (from.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(from.matrix[std::size_t(i)]);
        // Both glTF and glm store matrices by column, so the values copy straight across. The
        // length of each of the first three columns is the scale on that axis, and the fourth
        // column is the position.
        glm::vec3 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
        to.setPosition(glm::vec3(m[3]));
        to.setScale(scale);
        // The columns are divided by their lengths to leave a pure rotation for quat_cast. An axis
        // scaled to zero would mean dividing by zero, so the rotation is then left alone.
        if (scale.x > 0 && scale.y > 0 && scale.z > 0)
            to.setRotation(glm::normalize(glm::quat_cast(
                glm::mat3(glm::vec3(m[0]) / scale.x, glm::vec3(m[1]) / scale.y, glm::vec3(m[2]) / scale.z))));
        return;
    }
    if (from.translation.size() == 3)
        to.setPosition({float(from.translation[0]), float(from.translation[1]), float(from.translation[2])});
    // glTF stores x, y, z, w while the glm constructor takes w first: the file's 0, 0, 0, 1
    // becomes quat(1, 0, 0, 0), no rotation.
    if (from.rotation.size() == 4)
        to.setRotation(glm::normalize(glm::quat(float(from.rotation[3]), float(from.rotation[0]),
                                                float(from.rotation[1]), float(from.rotation[2]))));
    if (from.scale.size() == 3)
        to.setScale(glm::vec3(float(from.scale[0]), float(from.scale[1]), float(from.scale[2])));
}

// Builds one node under `parent`, then its children by recursion. The first error stops the walk
// and travels up unchanged; what was already built hangs under the root that loadGlb then drops.
std::string Builder::node(int index, SceneNode& parent, int depth) {
    if (index < 0 || std::size_t(index) >= m_model.nodes.size()) return "node " + std::to_string(index) + " missing";
    if (depth > kMaxDepth) return "node tree deeper than " + std::to_string(kMaxDepth);
    // Rejects a node with two parents and also a loop, because a node is entered in m_nodes before
    // its children are visited.
    if (m_nodes.count(index)) return "node " + std::to_string(index) + " appears twice in the tree";
    const auto& n = m_model.nodes[std::size_t(index)];
    std::unique_ptr<SceneNode> built;
    if (n.mesh >= 0) {
        if (std::size_t(n.mesh) >= m_model.meshes.size()) return "node \"" + n.name + "\": mesh missing";
        auto& geometry = m_geometries[n.mesh];
        if (!geometry) {
            auto made = detail::buildGeometry(m_model, n.mesh, m_geometryMaterials[n.mesh]);
            if (!made) return made.error;
            geometry = std::move(made.value);
            // Counted only when the geometry is first built: ten nodes sharing one mesh add its
            // vertices and indices once.
            m_elements += geometry->positions.size() + geometry->indices.size();
            if (m_elements > kMaxModelElements) return "the model's meshes hold too many vertices";
        }
        std::vector<std::shared_ptr<Material>> materials;
        for (int m : m_geometryMaterials[n.mesh]) materials.push_back(material(m));
        std::shared_ptr<Skin> skin;
        if (n.skin >= 0) {
            if (!geometry->skinned()) return "node \"" + n.name + "\" has a skin but its mesh has no joints";
            auto& cached = m_skins[n.skin];
            if (!cached) {
                auto made = detail::buildSkin(m_model, n.skin);
                if (!made) return made.error;
                cached = std::move(made.value);
            }
            // Checked for every node and not once per geometry, since the same mesh can be paired
            // with skins of different joint counts. The Mesh constructor asserts the same
            // condition.
            if (auto e = geometry->validate(cached->jointNames.size()); !e.empty())
                return "node \"" + n.name + "\": " + e;
            skin = cached;
        }
        auto mesh = std::make_unique<Mesh>(n.name, geometry, std::move(materials), skin);
        // Taken before the unique_ptr is moved away; the move hands over ownership and leaves the
        // mesh at the same address.
        if (skin) m_skinned.emplace_back(mesh.get(), n.skin);
        built = std::move(mesh);
    } else {
        built = std::make_unique<SceneNode>(n.name);
    }
    placeNode(n, *built);
    SceneNode& added = parent.addChild(std::move(built));
    // Must come before the loop over the children, or a node listed among its own descendants
    // would not be noticed here.
    m_nodes.emplace(index, &added);
    for (int child : n.children)
        if (auto e = node(child, added, depth + 1); !e.empty()) return e;
    return {};
}

// Second pass, run once every node exists. Joints are collected in the order of the skin's own
// list, so joint i of the mesh corresponds to entry i of the skin, and a joint that was not built
// fails the load.
std::string Builder::attachSkins() {
    for (auto [mesh, skinIndex] : m_skinned) {
        std::vector<SceneNode*> joints;
        for (int j : m_model.skins[std::size_t(skinIndex)].joints) {
            auto it = m_nodes.find(j);
            if (it == m_nodes.end()) return "skin of \"" + mesh->name() + "\" uses a joint outside the scene";
            joints.push_back(it->second);
        }
        mesh->setJoints(std::move(joints));
    }
    return {};
}

// --- [load] ---------------------------------------------------------------------------------

std::string Builder::build(SceneNode& root) {
    std::vector<int> roots;
    if (!m_model.scenes.empty()) {
        // A file that lists scenes but marks none as default gets its first one.
        int scene = m_model.defaultScene >= 0 ? m_model.defaultScene : 0;
        if (std::size_t(scene) >= m_model.scenes.size()) return "default scene missing";
        roots = m_model.scenes[std::size_t(scene)].nodes;
    } else {
        // No scene listed: every node that is nobody's child.
        std::vector<bool> isChild(m_model.nodes.size());
        // Child indices out of range are passed over here; node() reports them when it visits the
        // parent. With node 0 holding children 1 and 2 and node 3 alone, the roots are 0 and 3.
        for (const auto& n : m_model.nodes)
            for (int c : n.children)
                if (c >= 0 && std::size_t(c) < isChild.size()) isChild[std::size_t(c)] = true;
        for (std::size_t i = 0; i < isChild.size(); ++i)
            if (!isChild[i]) roots.push_back(int(i));
    }
    for (int index : roots)
        if (auto e = node(index, root, 0); !e.empty()) return e;
    if (auto e = attachSkins(); !e.empty()) return e;

    std::vector<int> animated;
    // Fills `animated` with node indices, which are turned into node pointers below in the same
    // order, so a target's position in the list must not change. A target that was not built stays
    // in the list as null for that reason.
    auto timeline = detail::buildTimeline(m_model, animated);
    if (!timeline) return timeline.error;
    // A model without animation frames leaves the root without a timeline.
    if (timeline.value->frameCount > 0) {
        std::vector<SceneNode*> targets;
        for (int index : animated) {
            auto it = m_nodes.find(index);
            targets.push_back(it == m_nodes.end() ? nullptr : it->second);  // animated node outside the scene
        }
        root.setTimeline(std::move(timeline.value), std::move(targets));
    }
    return {};
}

}

// The order matters: container and JSON checks, then tinygltf, then checkModel on the parsed
// result, and only then the Builder. `name` becomes the root's name and the prefix of every error
// text.
LoadResult<std::unique_ptr<SceneNode>> loadGlb(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (auto e = checkGlb(bytes); !e.empty()) return Result::failure(name + ": " + e);
    tinygltf::TinyGLTF gltf;
    gltf.SetFsCallbacks({&noFileExists, &samePath, &refuseRead, &refuseWrite, nullptr});
    tinygltf::Model model;
    // The image callback receives a pointer to this object, which in turn points at the model, so
    // both must live until parsing ends.
    ImageContext images{&model};
    gltf.SetImageLoader(&decodeImage, &images);
    std::string error, warning;
    bool parsed = false;
    try {
        // The narrowing cast loses nothing: checkGlb has shown that the size equals a 32-bit field
        // of the header. An exception from the parser is caught below and becomes an ordinary
        // error result.
        parsed = gltf.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(), unsigned(bytes.size()));
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!parsed) return Result::failure(name + ": " + (error.empty() ? "not a valid glTF model" : error));
    if (auto e = detail::checkModel(model); !e.empty()) return Result::failure(name + ": " + e);
    // Owned locally until everything has succeeded, so a failed build releases the partial tree on
    // return.
    auto root = std::make_unique<SceneNode>(name);
    if (auto e = Builder(model).build(*root); !e.empty()) return Result::failure(name + ": " + e);
    return Result::success(std::move(root));
}

LoadResult<std::unique_ptr<SceneNode>> loadGlbFile(const std::string& path, const std::string& name) {
    // Opened at the end so that tellg gives the file size; the seek back to 0 below is needed
    // before reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Result::failure(name + ": cannot open " + path);
    auto size = std::size_t(in.tellg());
    if (size > kMaxFileBytes) return Result::failure(name + ": " + path + " is too large");
    std::vector<std::uint8_t> bytes(size);
    in.seekg(0);
    // A short read counts as a failure. An empty file gets through here and is then refused by
    // checkGlb as too short.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return Result::failure(name + ": cannot read " + path);
    return loadGlb(bytes, name);
}

}
