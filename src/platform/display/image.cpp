/*
 * Draws a texture on a quad by replacing the quad's corners and texture coordinates before
 * painting. The quad's size covers the untrimmed picture, so trimmed pixels may fill only a part
 * of it.
 */
#include "platform/display/image.hpp"

#include "platform/display/display_log.hpp"

namespace platform {

Image::Image(std::shared_ptr<const Texture> texture)
    : Quad(texture ? texture->width() : 0, texture ? texture->height() : 0), m_texture(std::move(texture)) {
    if (!m_texture) displayLog("image", "made without a texture: it draws nothing");
}

void Image::setTexture(std::shared_ptr<const Texture> texture) {
    if (texture) m_texture = std::move(texture);
}

void Image::readjustSize() {
    if (m_texture) setQuadSize(m_texture->width(), m_texture->height());
}

LocalQuad Image::localQuad() const {
    LocalQuad q = Quad::localQuad();
    if (!m_texture) return q;
    const Texture& t = *m_texture;
    // The frame offset is negated and scaled with the quad: x = -10 and width 100 on a quad 200
    // wide give a left edge of 20, and 60 native pixels end at 140. A frame without area is
    // skipped, as it would divide by zero.
    if (const auto& frame = t.frame(); frame && frame->width > 0 && frame->height > 0) {
        float sx = quadWidth() / frame->width;
        float sy = quadHeight() / frame->height;
        float l = -frame->x * sx, top = -frame->y * sy;
        float r = l + t.nativeWidth() * sx, b = top + t.nativeHeight() * sy;
        q.positions = {Point{l, top}, Point{r, top}, Point{l, b}, Point{r, b}};
    }
    Rectangle uv = t.uv();
    q.uvs = {Point{uv.x, uv.y}, Point{uv.right(), uv.y}, Point{uv.x, uv.bottom()}, Point{uv.right(), uv.bottom()}};
    return q;
}

void Image::render(Painter& painter, const Matrix& toStage, float alpha) {
    if (!m_texture) return;
    // The coordinates from uv() are applied to the root texture, so the root is what gets painted.
    localQuad().paint(painter, toStage, alpha, &m_texture->root(), m_smoothing);
}

}
