#pragma once
#include <memory>

namespace lib {
class Button;
}

namespace game {

// The square back button of the World Cup list and the shop's back tab: the theme's tab skin
// with the picture "icon_back", 100 x 100.
std::unique_ptr<lib::Button> makeBackButton();

}  // namespace game
