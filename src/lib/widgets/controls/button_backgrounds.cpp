#include "lib/widgets/controls/button_backgrounds.hpp"

namespace lib {

SkinChoice chooseSkin(std::string_view requested, bool hasDown, bool hasDisabled, bool hasSelected,
                      std::uint32_t downTint, std::uint32_t disabledTint) {
    SkinChoice c{std::string(requested), 0xFFFFFF};
    if (c.state == "disabled" && !hasDisabled) {
        c.state = "down";
        c.tint = disabledTint;
    }
    if (c.state == "selected" && !hasSelected) c.state = "down";
    if (c.state == "down" && !hasDown) {
        c.state = "up";
        c.tint = downTint;
    }
    return c;
}

namespace {
template <class Skin>
void storeSkin(SkinSet<Skin>& set, const std::string& state, Skin skin) {
    if (state == "down") set.down = std::move(skin);
    else if (state == "disabled") set.disabled = std::move(skin);
    else if (state == "selected") set.selected = std::move(skin);
    else set.up = std::move(skin);
}
}  // namespace

// ---- single texture ----
ButtonBackgroundImage::ButtonBackgroundImage(Skin up, Skin down, Skin disabled, Skin selected, std::uint32_t downTint,
                                             std::uint32_t disabledTint)
    : Image(up) {
    m_skins = {up, std::move(down), std::move(disabled), std::move(selected), downTint, disabledTint};
}

void ButtonBackgroundImage::setState(std::string_view state) {
    const Skin& skin = m_skins.resolve(state);
    if (skin && skin != texture()) setTexture(skin);
    if (color() != m_skins.tint) setColor(m_skins.tint);
}

void ButtonBackgroundImage::setSkin(const std::string& state, Skin skin) {
    storeSkin(m_skins, state, std::move(skin));
    setState(m_skins.state);
}

std::unique_ptr<IButtonBackground> ButtonBackgroundImage::clone() const {
    auto copy = std::make_unique<ButtonBackgroundImage>(m_skins.up, m_skins.down, m_skins.disabled, m_skins.selected,
                                                        m_skins.downTint, m_skins.disabledTint);
    copy->setColor(color());
    return copy;
}

// ---- nine-slice ----
ButtonBackgroundScale9Image::ButtonBackgroundScale9Image(Skin up, Skin down, Skin disabled, Skin selected,
                                                         std::uint32_t downTint, std::uint32_t disabledTint)
    : Scale9Image(up) {
    m_skins = {up, std::move(down), std::move(disabled), std::move(selected), downTint, disabledTint};
}

void ButtonBackgroundScale9Image::setState(std::string_view state) {
    const Skin& skin = m_skins.resolve(state);
    if (skin && skin != textures()) setTextures(skin);
    if (color() != m_skins.tint) setColor(m_skins.tint);
}

void ButtonBackgroundScale9Image::setSkin(const std::string& state, Skin skin) {
    storeSkin(m_skins, state, std::move(skin));
    setState(m_skins.state);
}

std::unique_ptr<IButtonBackground> ButtonBackgroundScale9Image::clone() const {
    auto copy = std::make_unique<ButtonBackgroundScale9Image>(m_skins.up, m_skins.down, m_skins.disabled,
                                                              m_skins.selected, m_skins.downTint, m_skins.disabledTint);
    copy->setColor(color());
    return copy;
}

// ---- three-slice ----
ButtonBackgroundScale3Image::ButtonBackgroundScale3Image(Skin up, Skin down, Skin disabled, Skin selected,
                                                         std::uint32_t downTint, std::uint32_t disabledTint)
    : Scale3Image(up) {
    m_skins = {up, std::move(down), std::move(disabled), std::move(selected), downTint, disabledTint};
}

void ButtonBackgroundScale3Image::setState(std::string_view state) {
    const Skin& skin = m_skins.resolve(state);
    if (skin && skin != textures()) setTextures(skin);
    if (color() != m_skins.tint) setColor(m_skins.tint);
}

void ButtonBackgroundScale3Image::setSkin(const std::string& state, Skin skin) {
    storeSkin(m_skins, state, std::move(skin));
    setState(m_skins.state);
}

std::unique_ptr<IButtonBackground> ButtonBackgroundScale3Image::clone() const {
    auto copy = std::make_unique<ButtonBackgroundScale3Image>(m_skins.up, m_skins.down, m_skins.disabled,
                                                              m_skins.selected, m_skins.downTint, m_skins.disabledTint);
    copy->setColor(color());
    return copy;
}

}  // namespace lib
