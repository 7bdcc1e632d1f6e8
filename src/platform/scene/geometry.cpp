/*
 * Computes culling bounds for vertex data and checks that its arrays fit together before others
 * index into them.
 */
#include "platform/scene/geometry.hpp"

#include <algorithm>

namespace platform::scene {

BoundingSphere Geometry::computeBounds() const {
    if (positions.empty()) return {};
    glm::vec3 lo = positions.front(), hi = positions.front();
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The centre is that of the bounding box, but the radius reaches only to the farthest vertex,
    // not to the box corners.
    BoundingSphere sphere{(lo + hi) * 0.5f, 0.0f};
    for (const auto& p : positions) sphere.radius = std::max(sphere.radius, glm::length(p - sphere.centre));
    return sphere;
}

// Reports the first mismatch found. With the default jointCount of 0 any joint index fails, so
// skinned geometry needs its skeleton's count passed in.
std::string Geometry::validate(std::size_t jointCount) const {
    if (!uvs.empty() && uvs.size() != positions.size()) return "texture coordinates do not match the positions";
    if (joints.size() != weights.size()) return "joints and weights differ in count";
    if (!joints.empty() && joints.size() != positions.size()) return "skin data does not match the positions";
    if (indices.size() % 3 != 0) return "index count is not a multiple of 3";
    for (auto i : indices)
        if (i >= positions.size()) return "index " + std::to_string(i) + " past the last vertex";
    for (const auto& j : joints)
        for (int k = 0; k < 4; ++k)
            if (j[k] >= jointCount) return "joint " + std::to_string(j[k]) + " past the skeleton";
    for (const auto& s : subMeshes) {
        if (s.firstIndex % 3 != 0 || s.indexCount % 3 != 0) return "sub-mesh does not start on a triangle";
        // Widened before adding, so a large start plus count cannot wrap around in 32 bits and
        // slip under the limit.
        if (std::size_t(s.firstIndex) + s.indexCount > indices.size()) return "sub-mesh past the indices";
    }
    return {};
}

}
