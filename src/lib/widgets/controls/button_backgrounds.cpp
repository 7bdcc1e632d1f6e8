/*
 * Picks the skin and tint for a button state and puts them on the picture. setState asks the
 * SkinSet, which applies chooseSkin, and then touches the picture only where something differs.
 * setSkin stores a skin and runs the same path again for the current state.
 */
#include "lib/widgets/controls/button_backgrounds.hpp"

namespace lib {

SkinChoice chooseSkin(std::string_view requested, bool hasDown, bool hasDisabled, bool hasSelected,
                      std::uint32_t downTint, std::uint32_t disabledTint) {
    SkinChoice c{std::string(requested), 0xFFFFFF};
    // The order of the tests matters, as each reads the state left by the one above. A missing
    // disabled skin becomes the down skin with disabledTint; selected with neither its own skin
    // nor a down skin ends at up with downTint.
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
}

template <class Picture>
ButtonBackground<Picture>::ButtonBackground(Skin up, Skin down, Skin disabled, Skin selected, std::uint32_t downTint,
                                            std::uint32_t disabledTint)
    : Picture(up) {
    m_skins = {up, std::move(down), std::move(disabled), std::move(selected), downTint, disabledTint};
}

template <class Picture>
void ButtonBackground<Picture>::setState(std::string_view state) {
    const Skin& skin = m_skins.resolve(state);
    // An empty skin leaves the current picture in place, and one already on show is not set again.
    if (skin && skin != PictureSkin<Picture>::shown(*this)) PictureSkin<Picture>::show(*this, skin);
    if (this->color() != m_skins.tint) this->setColor(m_skins.tint);
}

template <class Picture>
void ButtonBackground<Picture>::setSkin(const std::string& state, Skin skin) {
    storeSkin(m_skins, state, std::move(skin));
    // Resolving again also drops a fallback: a down skin stored while down is on show replaces the
    // tinted up skin, and the tint returns to 0xFFFFFF.
    setState(m_skins.state);
}

template <class Picture>
std::unique_ptr<IButtonBackground> ButtonBackground<Picture>::clone() const {
    auto copy = std::make_unique<ButtonBackground>(m_skins.up, m_skins.down, m_skins.disabled, m_skins.selected,
                                                   m_skins.downTint, m_skins.disabledTint);
    copy->setColor(this->color());
    return copy;
}

// The member templates are defined only in this source file, so another picture type needs its own
// instantiation here.
template class ButtonBackground<Image>;
template class ButtonBackground<Scale9Image>;
template class ButtonBackground<Scale3Image>;

}
