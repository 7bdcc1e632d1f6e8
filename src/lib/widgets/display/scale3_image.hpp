#pragma once
#include <memory>

#include "lib/widgets/display/sliced_image.hpp"
#include "lib/widgets/textures/scale3_textures.hpp"
#include "lib/widgets/textures/scale9_textures.hpp"

namespace lib {

// A three-slice picture drawn at its logical size: the caps scale with the cross size (the
// height of a horizontal set), the middle stretches; nothing is drawn at cross size 0.
class Scale3Image : public SlicedImage {
public:
    explicit Scale3Image(std::shared_ptr<const Scale3Textures> textures, float width = -1, float height = -1);

    const std::shared_ptr<const Scale3Textures>& textures() const { return m_textures; }
    void setTextures(std::shared_ptr<const Scale3Textures> textures);

protected:
    void update() override;

    std::shared_ptr<const Scale3Textures> m_textures;
    platform::Rectangle m_frame;
};

}
