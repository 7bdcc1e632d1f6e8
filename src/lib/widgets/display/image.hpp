#pragma once
#include <memory>

#include "platform/display/image.hpp"

namespace lib {

// The toolkit's picture: one texture, trilinear filtering unless told otherwise, a uniform
// scale, a centred pivot and fitting into or covering a box. The texture is shared with the
// cache and atlas it came from (shared_ptr), so unloading those never leaves it dangling.
class Image : public platform::Image {
public:
    explicit Image(std::shared_ptr<const platform::Texture> texture, bool trilinear = true);

    float scale() const { return scaleX(); }
    // Half of the shown width and height, cut to whole numbers and halved downwards.
    void centerPivot();
    // The largest uniform scale at which the picture fits in the box (0 height: a square).
    void scaleInBounds(int maxWidth, int maxHeight = 0);
    // The smallest uniform scale at which it covers the box.
    void scaleOutBounds(int minWidth, int minHeight = 0);
};

}
