#pragma once
#include <memory>

#include "lib/widgets/controls/i_button_background.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/display/scale3_image.hpp"
#include "lib/widgets/display/scale9_image.hpp"

namespace lib {

// The three skins, one family with one state rule (SkinSet): a texture per state stretched
// to the size, or a nine- or three-slice set per state redrawn at the size. Setting a
// state's skin shows it at once when that state is on show. clone() copies the skins, the
// tints and the current tint colour (which lasts until the copy's first state change).

class ButtonBackgroundImage final : public Image, public IButtonBackground {
public:
    using Skin = std::shared_ptr<const platform::Texture>;
    explicit ButtonBackgroundImage(Skin up, Skin down = nullptr, Skin disabled = nullptr, Skin selected = nullptr,
                                   std::uint32_t downTint = 0x555555, std::uint32_t disabledTint = 0x777777);

    void setState(std::string_view state) override;
    void setSkinWidth(float width) override { setWidth(width); }
    void setSkinHeight(float height) override { setHeight(height); }
    std::unique_ptr<IButtonBackground> clone() const override;
    platform::DisplayObject& displayObject() override { return *this; }
    const std::string& state() const { return m_skins.state; }
    void setSkin(const std::string& state, Skin skin);

private:
    SkinSet<Skin> m_skins;
};

class ButtonBackgroundScale9Image final : public Scale9Image, public IButtonBackground {
public:
    using Skin = std::shared_ptr<const Scale9Textures>;
    explicit ButtonBackgroundScale9Image(Skin up, Skin down = nullptr, Skin disabled = nullptr, Skin selected = nullptr,
                                         std::uint32_t downTint = 0x555555, std::uint32_t disabledTint = 0x777777);

    void setState(std::string_view state) override;
    void setSkinWidth(float width) override { setW(width); }
    void setSkinHeight(float height) override { setH(height); }
    std::unique_ptr<IButtonBackground> clone() const override;
    platform::DisplayObject& displayObject() override { return *this; }
    const std::string& state() const { return m_skins.state; }
    void setSkin(const std::string& state, Skin skin);

private:
    SkinSet<Skin> m_skins;
};

class ButtonBackgroundScale3Image final : public Scale3Image, public IButtonBackground {
public:
    using Skin = std::shared_ptr<const Scale3Textures>;
    explicit ButtonBackgroundScale3Image(Skin up, Skin down = nullptr, Skin disabled = nullptr, Skin selected = nullptr,
                                         std::uint32_t downTint = 0x555555, std::uint32_t disabledTint = 0x777777);

    void setState(std::string_view state) override;
    void setSkinWidth(float width) override { setW(width); }
    void setSkinHeight(float height) override { setH(height); }
    std::unique_ptr<IButtonBackground> clone() const override;
    platform::DisplayObject& displayObject() override { return *this; }
    const std::string& state() const { return m_skins.state; }
    void setSkin(const std::string& state, Skin skin);

private:
    SkinSet<Skin> m_skins;
};

}  // namespace lib
