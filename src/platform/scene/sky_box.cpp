#include "platform/scene/sky_box.hpp"

#include "platform/scene/geometry.hpp"
#include "platform/scene/material.hpp"
#include "platform/scene/texture.hpp"

namespace platform::scene {

namespace {

// One face as seen from inside the box: its cell in the cross and its corners, top left,
// top right, bottom right, bottom left. Screen-left is -x when looking down +z (the game's
// lane -1 side), so neighbouring faces meet along the edges they share in the picture.
struct Face {
    int column, row;
    glm::vec3 corners[4];
};
constexpr Face kFaces[] = {
    {1, 1, {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}}},      // front, +z
    {2, 1, {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}}},      // right, +x
    {3, 1, {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}}},  // back, -z
    {0, 1, {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}}},  // left, -x
    {1, 0, {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}},      // top, +y
    {1, 2, {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}}},  // bottom, -y
};

}

SkyBox::SkyBox(std::shared_ptr<const Geometry> geometry, std::shared_ptr<Material> material)
    : m_geometry(std::move(geometry)), m_material(std::move(material)) {}

LoadResult<std::unique_ptr<SkyBox>> SkyBox::fromCross(std::shared_ptr<Texture> cross) {
    using Result = LoadResult<std::unique_ptr<SkyBox>>;
    if (!cross) return Result::failure("sky box without a picture");
    const int cell = cross->width() / 4;
    if (cell == 0 || cross->width() != cell * 4 || cross->height() != cell * 3)
        return Result::failure("sky picture " + std::to_string(cross->width()) + "x" + std::to_string(cross->height()) +
                               " is not a 4 x 3 cross of square cells");
    cross->setRepeats(false);

    auto geometry = std::make_shared<Geometry>();
    const float w = float(cross->width()), h = float(cross->height());
    for (const Face& face : kFaces) {
        // Half a texel inside the cell, so filtering never reads the neighbouring cell.
        float u0 = (float(face.column * cell) + 0.5f) / w, u1 = (float((face.column + 1) * cell) - 0.5f) / w;
        float v0 = (float(face.row * cell) + 0.5f) / h, v1 = (float((face.row + 1) * cell) - 0.5f) / h;
        const glm::vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        auto base = std::uint32_t(geometry->positions.size());
        for (int i = 0; i < 4; ++i) {
            geometry->positions.push_back(face.corners[i]);
            geometry->uvs.push_back(uv[i]);
        }
        for (std::uint32_t i : {0u, 3u, 2u, 0u, 2u, 1u}) geometry->indices.push_back(base + i);
    }
    geometry->subMeshes.push_back({0, std::uint32_t(geometry->indices.size())});

    auto material = std::make_shared<Material>("sky", std::move(cross));
    material->setTwoSided(true);
    return Result::success(std::unique_ptr<SkyBox>(new SkyBox(std::move(geometry), std::move(material))));
}

}
