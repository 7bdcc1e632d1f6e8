/*
 * Builds flat square meshes for the scene tests. Each call makes new geometry, so two squares
 * share at most the material passed in.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/scene/geometry.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/mesh.hpp"

namespace testing_support {

// A flat square of `size` on the ground (y 0), centred on the node, one material slot.
inline std::shared_ptr<platform::scene::Geometry> squareGeometry(float size) {
    auto g = std::make_shared<platform::scene::Geometry>();
    float h = size / 2;
    g->positions = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    g->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both triangles use the diagonal from corner 0 to corner 2 and run counter-clockwise seen
    // from above, so the square faces +y. Reversing them would turn it to face the ground.
    g->indices = {0, 2, 1, 0, 3, 2};
    g->subMeshes = {{0, 6}};
    return g;
}

inline std::unique_ptr<platform::scene::Mesh> squareMesh(const std::string& name,
                                                         std::shared_ptr<platform::scene::Material> material,
                                                         float size = 10) {
    return std::make_unique<platform::scene::Mesh>(name, squareGeometry(size),
                                                   std::vector<std::shared_ptr<platform::scene::Material>>{material});
}

}
