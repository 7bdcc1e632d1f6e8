#pragma once
#include <memory>

#include "platform/scene/load_result.hpp"

namespace platform::scene {

struct Geometry;
class Material;
class Texture;

// The sky: a box around the camera textured from one picture laid out as a horizontal cross
// of 4 x 3 square cells (middle row: left, front, right, back; the top face above the front,
// the bottom face below it). "Front" is the face seen looking down +z. The whole cross stays
// one texture, so the sky is one draw; the scene draws it first, centred on the camera.
class SkyBox {
public:
    static LoadResult<std::unique_ptr<SkyBox>> fromCross(std::shared_ptr<Texture> cross);

    const std::shared_ptr<const Geometry>& geometry() const { return m_geometry; }  // a cube from -1 to 1
    const Material& material() const { return *m_material; }

private:
    SkyBox(std::shared_ptr<const Geometry> geometry, std::shared_ptr<Material> material);

    std::shared_ptr<const Geometry> m_geometry;
    std::shared_ptr<Material> m_material;
};

}
