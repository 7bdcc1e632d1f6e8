/*
 * Builds a rectangle's corners in local space and, on painting, moves them to the stage and bakes
 * colour and alpha into each vertex before the painter receives them.
 */
#include "platform/display/quad.hpp"

namespace platform {

void LocalQuad::paint(Painter& painter, const Matrix& toStage, float alphaDown, const TextureRoot* texture,
                      TextureSmoothing smoothing) const {
    std::array<QuadVertex, 4> corners{};
    // The quad's own alpha multiplies the one handed down, so 0.5 under 0.5 gives 0.25;
    // premultiplied() clamps the product.
    float a = alpha * alphaDown;
    for (std::size_t i = 0; i < 4; ++i) {
        Point p = toStage.transform(positions[i]);
        corners[i] = {p.x, p.y, uvs[i].x, uvs[i].y, Painter::premultiplied(colors[i], a)};
    }
    painter.addQuad(corners, texture, smoothing);
}

Quad::Quad(float width, float height, std::uint32_t rgb)
    : m_width(width), m_height(height), m_colors{rgb, rgb, rgb, rgb} {}

LocalQuad Quad::localQuad() const {
    LocalQuad q;
    q.positions = {Point{0, 0}, Point{m_width, 0}, Point{0, m_height}, Point{m_width, m_height}};
    q.uvs = {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}};
    q.colors = m_colors;
    return q;
}

void Quad::render(Painter& painter, const Matrix& toStage, float alpha) {
    localQuad().paint(painter, toStage, alpha, nullptr, TextureSmoothing::Bilinear);
}

}
