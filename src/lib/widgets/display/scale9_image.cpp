/*
 * Cuts the drawn size into three rows and three columns and stamps one texture piece into each
 * cell that has room. Construction, a new texture set and setSize() all end in update(), which
 * takes the borders from the grid rectangle and the texture frame, then multiplies them by the
 * texture scale.
 */
#include "lib/widgets/display/scale9_image.hpp"

#include "platform/display/quad_batch.hpp"

namespace lib {

Scale9Image::Scale9Image(std::shared_ptr<const Scale9Textures> textures, float width, float height, float textureScale)
    : m_textures(std::move(textures)), m_textureScale(textureScale) {
    if (m_textures) m_frame = frameOf(*m_textures->texture());
    applySize(width, height, m_frame);
}

void Scale9Image::setTextures(std::shared_ptr<const Scale9Textures> textures) {
    m_textures = std::move(textures);
    if (m_textures) m_frame = frameOf(*m_textures->texture());
    update();
}

void Scale9Image::setSize(unsigned width, unsigned height) {
    m_suspended = true;
    setW(static_cast<float>(width));
    setH(static_cast<float>(height));
    m_suspended = false;
    update();
}

void Scale9Image::update() {
    float W = 0, H = 0;
    // beginUpdate() is called first, so an image without textures still has its batch emptied and
    // its hit area set.
    if (!beginUpdate(W, H) || !m_textures) return;
    const platform::Rectangle& g = m_textures->scale9Grid();
    float s = m_textureScale;
    float l = g.x * s, t = g.y * s;
    float r = (m_frame.width - g.x - g.width) * s, b = (m_frame.height - g.y - g.height) * s;
    float mw = W - l - r, mh = H - t - b;
    // For W 10 with l 8 and r 6, mw is -4: the borders become 6 and 4, which fill the 10 exactly,
    // and the negative mw makes the loop skip the middle column.
    if (mw < 0) {
        l += mw / 2;
        r += mw / 2;
    }
    if (mh < 0) {
        t += mh / 2;
        b += mh / 2;
    }
    const float rowY[3] = {0, t, H - b}, rowH[3] = {t, mh, b};
    const float colX[3] = {0, l, W - r}, colW[3] = {l, mw, r};
    for (int row = 0; row < 3; ++row) {
        if (rowH[row] <= 0) continue;
        for (int col = 0; col < 3; ++col) {
            if (colW[col] <= 0) continue;
            stamp(m_textures->piece(row, col), colX[col], rowY[row], colW[col], rowH[row]);
        }
    }
}

}
