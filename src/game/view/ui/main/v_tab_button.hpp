#pragma once
#include <memory>

#include "lib/widgets/controls/button.hpp"

namespace platform {
class Texture;
}

namespace game {

class Theme;

// The square tab button of the shop's tabs and the back buttons: the "frame" nine-slice skin
// ("frame_down" pressed), 100 x 100, with an icon centred in it.
class VTabButton : public lib::Button {
public:
    static constexpr float kSide = 100;

    explicit VTabButton(Theme& theme);

    // Adds the icon, centred vertically by the button and horizontally here.
    void addTabIcon(std::shared_ptr<const platform::Texture> texture);
    void setW(float value) override;

private:
    void centreIcon();
};

// The back button: a tab button with the icon "icon_back".
class VBackButton : public VTabButton {
public:
    explicit VBackButton(Theme& theme);
};

}
