#include "platform/display/quad_batch.hpp"

#include "platform/display/image.hpp"

namespace platform {

void QuadBatch::reset() { m_quads.clear(); }

void QuadBatch::addQuad(const Quad& quad) { add(quad, nullptr, TextureSmoothing::Bilinear); }

void QuadBatch::addImage(const Image& image) {
    if (image.texture()) add(image, image.texture()->sharedRoot(), image.smoothing());
}

void QuadBatch::add(const Quad& quad, std::shared_ptr<TextureRoot> texture, TextureSmoothing smoothing) {
    LocalQuad q = quad.localQuad();
    Matrix m = quad.transformationMatrix();
    for (auto& p : q.positions) p = m.transform(p);
    q.alpha *= quad.alpha();
    m_quads.push_back({q, std::move(texture), smoothing});
}

void QuadBatch::render(Painter& painter, const Matrix& toStage, float alpha) {
    for (const auto& entry : m_quads) entry.quad.paint(painter, toStage, alpha, entry.texture.get(), entry.smoothing);
}

Rectangle QuadBatch::localBounds() const {
    if (m_quads.empty()) return {};
    Point p0 = m_quads.front().quad.positions[0];
    float l = p0.x, t = p0.y, r = p0.x, b = p0.y;
    for (const auto& entry : m_quads) {
        for (const auto& p : entry.quad.positions) {
            l = std::min(l, p.x);
            t = std::min(t, p.y);
            r = std::max(r, p.x);
            b = std::max(b, p.y);
        }
    }
    return {l, t, r - l, b - t};
}

}  // namespace platform
