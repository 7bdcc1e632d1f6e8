/*
 * Keeps one batch of quads that a subclass refills in update() whenever the size or the tint
 * changes. In a redraw beginUpdate() has to come before stamp(): it empties the batch and fixes
 * the size, then each stamp() adds one stretched piece. Bounds and hit tests use the rectangle
 * stored by beginUpdate(), not the quads.
 */
#include "lib/widgets/display/sliced_image.hpp"

#include <algorithm>

#include "lib/widgets/display/image.hpp"
#include "platform/display/quad_batch.hpp"

namespace lib {

SlicedImage::SlicedImage() {
    m_batch = addChild(std::make_unique<platform::QuadBatch>());
    m_batch->setTouchable(false);
}

SlicedImage::~SlicedImage() = default;

void SlicedImage::setW(float value) {
    Container::setW(value);
    if (!m_suspended) update();
}

void SlicedImage::setH(float value) {
    Container::setH(value);
    if (!m_suspended) update();
}

void SlicedImage::setColor(std::uint32_t rgb) {
    m_color = rgb;
    update();
}

bool SlicedImage::beginUpdate(float& width, float& height) {
    if (m_suspended) return false;
    m_batch->reset();
    width = static_cast<float>(std::max(0, whole(w())));
    height = static_cast<float>(std::max(0, whole(h())));
    m_hitArea = {0, 0, width, height};
    return true;
}

void SlicedImage::stamp(const std::shared_ptr<const platform::Texture>& piece, float x, float y, float w, float h) {
    if (!piece || piece->width() <= 0 || piece->height() <= 0) return;
    if (!m_picture) m_picture = std::make_unique<Image>(piece);
    m_picture->setTexture(piece);
    m_picture->setColor(m_color);
    // The one picture still carries the stretch of the piece before, so it goes back to scale 1
    // first. The final scales are drawn size over texture size: a piece 10 wide drawn 30 wide gets
    // 3.
    m_picture->setScale(1);
    m_picture->readjustSize();
    m_picture->setPosition(x, y);
    m_picture->setScaleX(w / piece->width());
    m_picture->setScaleY(h / piece->height());
    m_batch->addImage(*m_picture);
}

platform::Rectangle SlicedImage::bounds(const platform::DisplayObject* targetSpace) const {
    if (targetSpace == this) return m_hitArea;
    return transformationMatrixTo(targetSpace).transformBounds(m_hitArea);
}

platform::DisplayObject* SlicedImage::hitTest(platform::Point localPoint) {
    if (!visible() || !touchable()) return nullptr;
    // The full rectangle answers, including parts where no quad was stamped, and the hit is the
    // image itself, not its batch.
    return m_hitArea.contains(localPoint) ? this : nullptr;
}

void SlicedImage::applySize(float width, float height, const platform::Rectangle& frame) {
    // With the flag set both setters only store their side; otherwise the first would redraw with
    // the other side still old.
    m_suspended = true;
    setW(width > 0 ? width : frame.width);
    setH(height > 0 ? height : frame.height);
    m_suspended = false;
    update();
}

}
