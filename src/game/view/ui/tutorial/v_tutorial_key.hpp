#pragma once
#include "lib/widgets/controls/button.hpp"

namespace lib {
class Image;
}

namespace game {

class Theme;

// One key of the lessons' arrow-key cluster: the key picture ("keyboard_key_up", pressed
// "keyboard_key_down") with the arrow "keyboard_arrow" turned by `angle` (pointing up when not
// turned). Pressed or selected, the arrow moves 3 right and 5 down, so the key looks pushed.
class VTutorialKey : public lib::Button {
public:
    static constexpr float kArrowX = 60, kArrowY = 57;
    static constexpr float kPressedX = 63, kPressedY = 62;

    VTutorialKey(Theme& theme, float angle);

    lib::Image* arrow() const { return m_arrow; }

protected:
    void onStateChanged() override;

private:
    lib::Image* m_arrow = nullptr;  // child
};

}
