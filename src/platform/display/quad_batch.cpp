/*
 * Keeps transformed copies of quads and images, and paints them in the order they were added under
 * the batch's own matrix and alpha.
 */
#include "platform/display/quad_batch.hpp"

#include "platform/display/image.hpp"

namespace platform {

void QuadBatch::reset() { m_quads.clear(); }

void QuadBatch::addQuad(const Quad& quad) { add(quad, nullptr, TextureSmoothing::Bilinear); }

void QuadBatch::addImage(const Image& image) {
    // An image without a texture adds nothing, not even a plain quad.
    if (image.texture()) add(image, image.texture()->sharedRoot(), image.smoothing());
}

void QuadBatch::add(const Quad& quad, std::shared_ptr<TextureRoot> texture, TextureSmoothing smoothing) {
    LocalQuad q = quad.localQuad();
    Matrix m = quad.transformationMatrix();
    // Baking the transform in here leaves only the batch's matrix to apply in render().
    for (auto& p : q.positions) p = m.transform(p);
    q.alpha *= quad.alpha();
    m_quads.push_back({q, std::move(texture), smoothing});
}

void QuadBatch::render(Painter& painter, const Matrix& toStage, float alpha) {
    for (const auto& entry : m_quads) entry.quad.paint(painter, toStage, alpha, entry.texture.get(), entry.smoothing);
}

Rectangle QuadBatch::localBounds() const {
    if (m_quads.empty()) return {};
    // Starting from a real corner keeps the origin out of the bounds when no quad touches it.
    PointBounds bounds(m_quads.front().quad.positions[0]);
    for (const auto& entry : m_quads) {
        for (const auto& p : entry.quad.positions) bounds.add(p);
    }
    return bounds.rectangle();
}

}
