#pragma once
#include <memory>
#include <type_traits>
#include <utility>

#include "lib/widgets/controls/i_button_background.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/display/scale3_image.hpp"
#include "lib/widgets/display/scale9_image.hpp"

namespace lib {

// How a skin goes on a picture: a sliced picture swaps its whole slice set...
template <class Picture>
struct PictureSkin {
    using Skin = std::remove_cvref_t<decltype(std::declval<const Picture&>().textures())>;
    static const Skin& shown(const Picture& picture) { return picture.textures(); }
    static void show(Picture& picture, Skin skin) { picture.setTextures(std::move(skin)); }
};

// ...the plain picture its one texture.
template <>
struct PictureSkin<Image> {
    using Skin = std::shared_ptr<const platform::Texture>;
    static const Skin& shown(const Image& picture) { return picture.texture(); }
    static void show(Image& picture, Skin skin) { picture.setTexture(std::move(skin)); }
};

// The three skins, one family with one state rule (SkinSet): a texture per state stretched
// to the size, or a nine- or three-slice set per state redrawn at the size. Setting a
// state's skin shows it at once when that state is on show. clone() copies the skins, the
// tints and the current tint colour (which lasts until the copy's first state change).
template <class Picture>
class ButtonBackground final : public Picture, public IButtonBackground {
public:
    using Skin = typename PictureSkin<Picture>::Skin;
    explicit ButtonBackground(Skin up, Skin down = nullptr, Skin disabled = nullptr, Skin selected = nullptr,
                              std::uint32_t downTint = 0x555555, std::uint32_t disabledTint = 0x777777);

    void setState(std::string_view state) override;
    // Sliced pictures take their width and height as a new size to redraw at.
    void setSkinWidth(float width) override { this->setWidth(width); }
    void setSkinHeight(float height) override { this->setHeight(height); }
    std::unique_ptr<IButtonBackground> clone() const override;
    platform::DisplayObject& displayObject() override { return *this; }
    const std::string& state() const { return m_skins.state; }
    void setSkin(const std::string& state, Skin skin);

private:
    SkinSet<Skin> m_skins;
};

using ButtonBackgroundImage = ButtonBackground<Image>;
using ButtonBackgroundScale9Image = ButtonBackground<Scale9Image>;
using ButtonBackgroundScale3Image = ButtonBackground<Scale3Image>;

// Built once, in button_backgrounds.cpp.
extern template class ButtonBackground<Image>;
extern template class ButtonBackground<Scale9Image>;
extern template class ButtonBackground<Scale3Image>;

}
