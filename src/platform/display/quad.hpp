#pragma once
#include <array>
#include <cstdint>

#include "platform/display/display_object.hpp"
#include "platform/display/painter.hpp"

namespace platform {

class TextureRoot;

// A quad before it is placed on the stage: corners in the owner's local space, texture
// coordinates and per-corner colours (0xRRGGBB), in the order top-left, top-right,
// bottom-left, bottom-right.
struct LocalQuad {
    std::array<Point, 4> positions;
    std::array<Point, 4> uvs;
    std::array<std::uint32_t, 4> colors{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    float alpha = 1;

    // Places the quad with `toStage` and adds it to the painter.
    void paint(Painter& painter, const Matrix& toStage, float alpha, const TextureRoot* texture,
               TextureSmoothing smoothing) const;
};

// A solid rectangle of `width` × `height` points from its origin; one colour, or one per
// corner for gradients.
class Quad : public DisplayObject {
public:
    Quad(float width, float height, std::uint32_t rgb = 0xFFFFFF);

    std::uint32_t color() const { return m_colors[0]; }
    void setColor(std::uint32_t rgb) { m_colors = {rgb, rgb, rgb, rgb}; }
    std::uint32_t vertexColor(int corner) const { return m_colors[static_cast<std::size_t>(corner & 3)]; }
    void setVertexColor(int corner, std::uint32_t rgb) { m_colors[static_cast<std::size_t>(corner & 3)] = rgb; }

    // The unscaled size; width() and height() include the scale, as for every object.
    float quadWidth() const { return m_width; }
    float quadHeight() const { return m_height; }
    void setQuadSize(float width, float height) {
        m_width = width;
        m_height = height;
    }

    // The quad in local space, as drawn (an image adds its texture).
    virtual LocalQuad localQuad() const;
    void render(Painter& painter, const Matrix& toStage, float alpha) override;

protected:
    Rectangle localBounds() const override { return {0, 0, m_width, m_height}; }

private:
    float m_width;
    float m_height;
    std::array<std::uint32_t, 4> m_colors;
};

}
