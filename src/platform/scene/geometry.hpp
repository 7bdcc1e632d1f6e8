#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform::scene {

// A sphere in some node's space; meshes are culled by theirs.
struct BoundingSphere {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

// One run of triangles drawn with one material slot of its mesh.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// The vertex data of a mesh in the mesh's own space. Built once (by the model loader or the
// mesh merge) and then shared, read-only, by every clone of the mesh: clones never copy it.
struct Geometry {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;          // empty, or one per position
    std::vector<glm::u16vec4> joints;    // skinned meshes: four joints per vertex...
    std::vector<glm::vec4> weights;      // ...and their weights
    std::vector<std::uint32_t> indices;  // triangles
    std::vector<SubMesh> subMeshes;      // one per material slot of the mesh

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    bool skinned() const { return !joints.empty(); }

    // The smallest sphere around the bounding box of the vertices (good enough to cull by).
    BoundingSphere computeBounds() const;
    // Empty when every array and index agrees with the others, else what is wrong.
    std::string validate(std::size_t jointCount = 0) const;
};

}
