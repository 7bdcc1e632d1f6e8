/*
 * Draws a strip of three pieces along one axis: the two ends scale with the cross size and the
 * middle stretches over the rest. New textures or an update pass recompute the pieces from the
 * frame and the current size.
 */
#include "lib/widgets/display/scale3_image.hpp"

namespace lib {

Scale3Image::Scale3Image(std::shared_ptr<const Scale3Textures> textures, float width, float height)
    : m_textures(std::move(textures)) {
    if (m_textures) m_frame = frameOf(*m_textures->texture());
    applySize(width, height, m_frame);
}

void Scale3Image::setTextures(std::shared_ptr<const Scale3Textures> textures) {
    m_textures = std::move(textures);
    if (m_textures) m_frame = frameOf(*m_textures->texture());
    update();
}

void Scale3Image::update() {
    float W = 0, H = 0;
    if (!beginUpdate(W, H) || !m_textures) return;
    bool vertical = m_textures->vertical();
    float F = m_textures->firstRegionSize(), S = m_textures->secondRegionSize();
    float cross = vertical ? W : H;
    float frameCross = vertical ? m_frame.width : m_frame.height;
    float frameLength = vertical ? m_frame.height : m_frame.width;
    if (cross <= 0 || frameCross <= 0) return;
    float k = cross / frameCross;
    float a = F * k, c = (frameLength - F - S) * k;
    float m = (vertical ? H : W) - a - c;
    // With a 30 × 10 frame, regions of 10 and height 20, k is 2 and both ends are 20 long. Width
    // 100 leaves 60 for the middle; width 30 gives -10, so each end shrinks to 15.
    if (m < 0) {
        a += m / 2;
        c += m / 2;
    }
    float length = vertical ? H : W;
    const float start[3] = {0, a, length - c}, size[3] = {a, m, c};
    for (int i = 0; i < 3; ++i) {
        // A middle squeezed out, or an end with no length, is not stamped.
        if (size[i] <= 0) continue;
        if (vertical) stamp(m_textures->piece(i), 0, start[i], W, size[i]);
        else stamp(m_textures->piece(i), start[i], 0, size[i], H);
    }
}

}
