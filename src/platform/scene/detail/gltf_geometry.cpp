/*
 * Builds a mesh's geometry and a skin from a parsed glTF model. buildGeometry joins a mesh's
 * primitives into shared vertex and index arrays, with one sub-mesh and one material entry per
 * primitive in the same order, while buildSkin pairs joint names with inverse bind matrices. Both
 * fetch their numbers through readFloats and readUints, which do the bounds checks on the buffers.
 * Each stops at the first problem and returns a failure that starts with what was being built.
 */
#include <algorithm>
#include <limits>

#include <tiny_gltf.h>

#include "platform/scene/detail/gltf_accessor.hpp"
#include "platform/scene/detail/gltf_parts.hpp"
#include "platform/scene/geometry.hpp"
#include "platform/scene/skin.hpp"

namespace platform::scene::detail {

namespace {

// Four million vertices: a character of the game has some tens of thousands.
constexpr std::size_t kMaxMeshVertices = 1u << 22;

// Gives -1 for a missing attribute. Optional ones are tested for that, while POSITION goes
// straight to readFloats, which reports -1 as a missing accessor.
int attribute(const tinygltf::Primitive& p, const char* name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
}

}

// Entry i of `materials` belongs to sub-mesh i and is -1 where the primitive has none. The list is
// cleared at the start and may be partly filled after a failure.
LoadResult<std::shared_ptr<Geometry>> buildGeometry(const tinygltf::Model& model, int meshIndex,
                                                    std::vector<int>& materials) {
    using Result = LoadResult<std::shared_ptr<Geometry>>;
    // A mesh index out of range throws here, whereas buildSkin answers a bad skin index with a
    // failure.
    const auto& mesh = model.meshes.at(std::size_t(meshIndex));
    const std::string what = "mesh \"" + mesh.name + "\"";
    auto geometry = std::make_shared<Geometry>();
    materials.clear();
    std::vector<float> floats;
    std::vector<std::uint32_t> uints;
    bool anySkinned = false, anyPlain = false;

    for (const auto& p : mesh.primitives) {
        // tinygltf's -1 stands for a mode that is not set, which glTF defines as triangles.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES)
            return Result::failure(what + ": only triangles are drawn");
        // The number of vertices already stored. It shifts this primitive's indices: after a first
        // primitive of 100 vertices, index 5 becomes 105.
        const auto base = std::uint32_t(geometry->positions.size());
        if (auto e = readFloats(model, attribute(p, "POSITION"), 3, false, floats); !e.empty())
            return Result::failure(what + " positions: " + e);
        // Must be taken now, because `floats` is overwritten by the uv and weight reads below.
        const std::size_t count = floats.size() / 3;
        // Primitives may share one accessor, so a small file could repeat a large one many
        // times over: the mesh as a whole is bounded, not each primitive.
        if (base + count > kMaxMeshVertices) return Result::failure(what + " has too many vertices");
        for (std::size_t i = 0; i < count; ++i)
            geometry->positions.emplace_back(floats[i * 3], floats[i * 3 + 1], floats[i * 3 + 2]);

        if (int uv = attribute(p, "TEXCOORD_0"); uv >= 0) {
            if (auto e = readFloats(model, uv, 2, true, floats); !e.empty())
                return Result::failure(what + " uvs: " + e);
            if (floats.size() != count * 2) return Result::failure(what + ": uv count differs from positions");
            geometry->uvs.resize(base);  // earlier primitives without uvs sample the texture's corner
            for (std::size_t i = 0; i < count; ++i) geometry->uvs.emplace_back(floats[i * 2], floats[i * 2 + 1]);
        }

        const int joints = attribute(p, "JOINTS_0"), weights = attribute(p, "WEIGHTS_0");
        // Either both are present or neither, since each is useless alone.
        if ((joints >= 0) != (weights >= 0)) return Result::failure(what + ": joints without weights");
        if (joints >= 0) {
            anySkinned = true;
            if (auto e = readUints(model, joints, 4, uints); !e.empty()) return Result::failure(what + " joints: " + e);
            if (auto e = readFloats(model, weights, 4, true, floats); !e.empty())
                return Result::failure(what + " weights: " + e);
            // Both hold four numbers per vertex; the loop below indexes them by vertex without
            // further checks.
            if (uints.size() != count * 4 || floats.size() != count * 4)
                return Result::failure(what + ": skin data count differs from positions");
            for (std::size_t i = 0; i < count; ++i) {
                glm::u16vec4 j;
                glm::vec4 w(floats[i * 4], floats[i * 4 + 1], floats[i * 4 + 2], floats[i * 4 + 3]);
                for (int k = 0; k < 4; ++k)
                    j[k] = std::uint16_t(std::min<std::uint32_t>(uints[i * 4 + std::size_t(k)], 65535));
                float sum = w.x + w.y + w.z + w.w;
                // Weights must add up to one or the vertex shrinks toward the origin.
                w = sum > 0 ? w / sum : glm::vec4(1, 0, 0, 0);
                geometry->joints.push_back(j);
                geometry->weights.push_back(w);
            }
        } else {
            anyPlain = true;
        }

        // The start is known now; the index count is filled in once this primitive's indices are
        // stored.
        SubMesh sub{std::uint32_t(geometry->indices.size()), 0};
        if (p.indices >= 0) {
            if (auto e = readUints(model, p.indices, 1, uints); !e.empty())
                return Result::failure(what + " indices: " + e);
            if (uints.size() % 3 != 0) return Result::failure(what + ": index count is not a multiple of 3");
            // Three times the vertex limit is 12,582,912 indices, or 4,194,304 triangles for the
            // whole mesh. Primitives can share an index accessor too, so the running total is what
            // counts.
            if (geometry->indices.size() + uints.size() > 3 * kMaxMeshVertices)
                return Result::failure(what + " has too many triangles");
            for (auto i : uints) {
                // Tested against this primitive's own count before the base is added; otherwise an
                // index could reach another primitive's vertices.
                if (i >= count) return Result::failure(what + ": index past the last vertex");
                geometry->indices.push_back(base + i);
            }
        } else {
            // Without indices each three vertices in a row form a triangle and a remainder is
            // dropped: 8 vertices give two triangles from 0 to 5.
            for (std::uint32_t i = 0; i + 2 < count; i += 3)
                for (std::uint32_t k = 0; k < 3; ++k) geometry->indices.push_back(base + i + k);
        }
        sub.indexCount = std::uint32_t(geometry->indices.size()) - sub.firstIndex;
        geometry->subMeshes.push_back(sub);
        materials.push_back(p.material);
    }
    // Joints and weights get no padding for plain primitives, so in a mix they would no longer
    // line up with the positions.
    if (anySkinned && anyPlain) return Result::failure(what + ": some primitives are skinned and some are not");
    // Fills in for later primitives without uvs, so the array matches the positions. A mesh with
    // no uvs at all keeps it empty.
    if (!geometry->uvs.empty()) geometry->uvs.resize(geometry->positions.size());
    if (geometry->subMeshes.empty()) return Result::failure(what + " has no primitives");
    return Result::success(std::move(geometry));
}

LoadResult<std::shared_ptr<Skin>> buildSkin(const tinygltf::Model& model, int skinIndex) {
    using Result = LoadResult<std::shared_ptr<Skin>>;
    if (skinIndex < 0 || std::size_t(skinIndex) >= model.skins.size()) return Result::failure("skin missing");
    const auto& s = model.skins[std::size_t(skinIndex)];
    const std::string what = "skin \"" + s.name + "\"";
    // The upper limit keeps every joint number within the 16 bits a vertex stores.
    if (s.joints.empty() || s.joints.size() > 65535) return Result::failure(what + " has no usable joint list");
    auto skin = std::make_shared<Skin>();
    for (int joint : s.joints) {
        if (joint < 0 || std::size_t(joint) >= model.nodes.size())
            return Result::failure(what + ": joint node missing");
        // The order of the file is kept, because vertices refer to joints by their place in this
        // list and the matrices below use the same places.
        skin->jointNames.push_back(model.nodes[std::size_t(joint)].name);
    }
    // Identity stands when the file gives no matrices.
    skin->inverseBindMatrices.assign(s.joints.size(), glm::mat4(1.0f));
    if (s.inverseBindMatrices >= 0) {
        std::vector<float> floats;
        if (auto e = readFloats(model, s.inverseBindMatrices, 16, false, floats); !e.empty())
            return Result::failure(what + " inverse bind matrices: " + e);
        if (floats.size() != s.joints.size() * 16)
            return Result::failure(what + ": one inverse bind matrix per joint needed");
        for (std::size_t j = 0; j < s.joints.size(); ++j)
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    skin->inverseBindMatrices[j][c][r] = floats[j * 16 + std::size_t(c * 4 + r)];
    }
    return Result::success(std::move(skin));
}

}
