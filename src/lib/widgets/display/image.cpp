/*
 * Sets the filtering, pivot and uniform scale of a picture from its size.
 */
#include "lib/widgets/display/image.hpp"

#include <algorithm>

#include "lib/widgets/containers/container.hpp"

namespace lib {

Image::Image(std::shared_ptr<const platform::Texture> texture, bool trilinear) : platform::Image(std::move(texture)) {
    if (trilinear) setSmoothing(platform::TextureSmoothing::Trilinear);
}

void Image::centerPivot() {
    setPivotX(static_cast<float>(halfDown(width())));
    setPivotY(static_cast<float>(halfDown(height())));
}

void Image::scaleInBounds(int maxWidth, int maxHeight) {
    if (maxHeight == 0) maxHeight = maxWidth;
    // Back to scale 1 first, so that width() and height() give the unscaled size and repeated
    // calls don't compound.
    setScale(1);
    if (width() <= 0 || height() <= 0) return;
    // A 200 × 100 picture in a 50 × 50 box takes min(0.25, 0.5) and shows at 50 × 25.
    setScale(std::min(static_cast<float>(maxWidth) / width(), static_cast<float>(maxHeight) / height()));
}

void Image::scaleOutBounds(int minWidth, int minHeight) {
    if (minHeight == 0) minHeight = minWidth;
    setScale(1);
    if (width() <= 0 || height() <= 0) return;
    // The same picture covering that box takes 0.5 and shows at 100 × 50.
    setScale(std::max(static_cast<float>(minWidth) / width(), static_cast<float>(minHeight) / height()));
}

}
