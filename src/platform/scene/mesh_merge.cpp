/*
 * Builds one static mesh in two passes. The first sorts every source sub-mesh into a group by the
 * look of its material and notes its matrix. The second writes each group as one sub-mesh, copying
 * the used vertices with the matrix applied. Bad input is refused before any geometry is built.
 */
#include "platform/scene/mesh_merge.hpp"

#include <limits>
#include <vector>

#include "platform/scene/geometry.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"

namespace platform::scene {

namespace {

// Textures are compared by pointer, so two separate textures with equal pixels stay apart. Alpha
// must match exactly.
bool sameLook(const Material& a, const Material& b) {
    return a.texture() == b.texture() && a.colour() == b.colour() && a.alpha() == b.alpha() &&
           a.twoSided() == b.twoSided();
}

struct Part {
    const Mesh* mesh;
    std::size_t subMesh;
    glm::mat4 matrix;
};

}

LoadResult<std::unique_ptr<Mesh>> mergeMeshes(std::string name, std::span<const Mesh* const> sources) {
    using Result = LoadResult<std::unique_ptr<Mesh>>;
    // Group the sources' sub-meshes by material, in order of first appearance.
    std::vector<std::shared_ptr<Material>> materials;
    // Runs parallel to `materials`: groups[g] holds the parts drawn with materials[g].
    std::vector<std::vector<Part>> groups;
    std::size_t vertexTotal = 0;
    for (const Mesh* mesh : sources) {
        if (!mesh) return Result::failure("merge of a missing mesh");
        if (mesh->skin()) return Result::failure("skinned mesh " + mesh->name() + " cannot be merged");
        vertexTotal += mesh->geometry().vertexCount();
        glm::mat4 matrix = mesh->sceneMatrix();
        for (std::size_t s = 0; s < mesh->materialCount(); ++s) {
            std::size_t g = 0;
            while (g < materials.size() && !sameLook(*materials[g], mesh->material(s))) ++g;
            if (g == materials.size()) {
                // A clone, so later changes to the merged mesh's material do not reach the
                // sources.
                materials.push_back(mesh->material(s).clone());
                groups.emplace_back();
            }
            groups[g].push_back({mesh, s, matrix});
        }
    }
    if (materials.empty()) return Result::failure("nothing to merge");
    // Vertices shared by sub-meshes of different materials are copied for each, hence the product:
    // 1000 vertices under 3 materials count as 3000 against the 32-bit index range.
    if (vertexTotal * materials.size() > std::numeric_limits<std::uint32_t>::max())
        return Result::failure("merged mesh too large");

    auto geometry = std::make_shared<Geometry>();
    for (const auto& group : groups) {
        SubMesh sub{std::uint32_t(geometry->indices.size()), 0};
        for (const Part& part : group) {
            const Geometry& g = part.mesh->geometry();
            const SubMesh& from = g.subMeshes[part.subMesh];
            if (from.indexCount == 0) continue;
            // Copy only the vertices this sub-mesh uses, renumbered.
            std::vector<std::uint32_t> remap(g.vertexCount(), std::numeric_limits<std::uint32_t>::max());
            for (std::uint32_t i = from.firstIndex; i < from.firstIndex + from.indexCount; ++i) {
                std::uint32_t v = g.indices[i];
                // The largest value marks a vertex not copied yet. With 100 vertices already
                // written, indices 7, 9, 7 become 100, 101, 100.
                if (remap[v] == std::numeric_limits<std::uint32_t>::max()) {
                    remap[v] = std::uint32_t(geometry->positions.size());
                    geometry->positions.push_back(glm::vec3(part.matrix * glm::vec4(g.positions[v], 1.0f)));
                    // Sources without texture coordinates get zeros, which keeps uvs as long as
                    // positions.
                    geometry->uvs.push_back(g.uvs.empty() ? glm::vec2(0.0f) : g.uvs[v]);
                }
                geometry->indices.push_back(remap[v]);
            }
        }
        sub.indexCount = std::uint32_t(geometry->indices.size()) - sub.firstIndex;
        // Added even when the group has no indices, because the Mesh constructor expects one
        // sub-mesh per material in the same order.
        geometry->subMeshes.push_back(sub);
    }
    return Result::success(std::make_unique<Mesh>(std::move(name), std::move(geometry), std::move(materials)));
}

}
