#pragma once
#include <memory>
#include <optional>

#include "lib/widgets/controls/i_button_background.hpp"
#include "lib/widgets/text/text_settings.hpp"
#include "lib/widgets/textures/scale9_textures.hpp"

namespace lib {

// A button style of a theme: paddings, gap, label offset, size, label style and a prototype
// skin that every button built from the record gets a clone of. Themes derive their styles
// from one another with clone(), which copies the text settings and the skin too.
struct ButtonSettings {
    int paddingL = 0, paddingR = 0, paddingT = 0, paddingB = 0;
    int gap = 10;
    int offsetY = 0;
    float w = -1, h = -1;
    std::optional<TextSettings> textSettings;
    std::unique_ptr<IButtonBackground> background;

    ButtonSettings() = default;
    void setPadding(int padding) { paddingL = paddingR = paddingT = paddingB = padding; }
    ButtonSettings clone() const {
        ButtonSettings c;
        c.paddingL = paddingL;
        c.paddingR = paddingR;
        c.paddingT = paddingT;
        c.paddingB = paddingB;
        c.gap = gap;
        c.offsetY = offsetY;
        c.w = w;
        c.h = h;
        c.textSettings = textSettings;
        if (background) c.background = background->clone();
        return c;
    }
};

// Four nine-slice sets for the states of one skin.
struct TextureSetButtonScale9 {
    explicit TextureSetButtonScale9(std::shared_ptr<const Scale9Textures> up,
                                    std::shared_ptr<const Scale9Textures> down = nullptr,
                                    std::shared_ptr<const Scale9Textures> disabled = nullptr,
                                    std::shared_ptr<const Scale9Textures> selected = nullptr)
        : up(std::move(up)), down(std::move(down)), disabled(std::move(disabled)), selected(std::move(selected)) {}
    std::shared_ptr<const Scale9Textures> up, down, disabled, selected;
};

}
