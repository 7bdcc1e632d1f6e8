#pragma once
#include <memory>

#include "lib/widgets/display/sliced_image.hpp"
#include "lib/widgets/textures/scale9_textures.hpp"

namespace lib {

// A nine-slice picture drawn at its logical size: borders keep their drawn size (times the
// texture scale), edges and centre stretch. When the size is below the two borders, both
// shrink by half the deficit and the middle is not drawn. Redraws synchronously on every
// change. The texture set is shared and never disposed here.
class Scale9Image : public SlicedImage {
public:
    explicit Scale9Image(std::shared_ptr<const Scale9Textures> textures, float width = -1, float height = -1,
                         float textureScale = 1);

    const std::shared_ptr<const Scale9Textures>& textures() const { return m_textures; }
    void setTextures(std::shared_ptr<const Scale9Textures> textures);
    // Both sides, one redraw.
    void setSize(unsigned width, unsigned height);

protected:
    void update() override;

    std::shared_ptr<const Scale9Textures> m_textures;
    float m_textureScale;
    platform::Rectangle m_frame;
};

}
