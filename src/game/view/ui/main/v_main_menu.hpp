#pragma once
#include <functional>

#include "lib/widgets/containers/container.hpp"
#include "lib/widgets/controls/button.hpp"

namespace game {

class Theme;

// A big menu entry: the "home_button" three-slice skin, 600 wide, the "font_grey_big" label
// right-aligned 140 units before the right edge and drawn 10 units above the centre.
class VMainMenuButton : public lib::Button {
public:
    VMainMenuButton(Theme& theme, const std::string& text);
};

// The main menu: the World Cup and quick-match buttons in a column (gap 20), centred across
// and standing on the bottom of the menu's box. The screen flow hands the two actions in.
class VMainMenu : public lib::Container {
public:
    struct Setup {
        std::function<void()> worldCupFn;
        std::function<void()> arcadeFn;
    };

    explicit VMainMenu(Theme& theme);

    void setup(const Setup& data);
    void cleanup() override;
    void resize(float width, float height) override;

    VMainMenuButton* worldcup = nullptr;  // children
    VMainMenuButton* arcade = nullptr;
    std::function<void()> worldCupFn;
    std::function<void()> arcadeFn;
};

}
