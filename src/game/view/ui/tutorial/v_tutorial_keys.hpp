#pragma once
#include <array>

#include "lib/widgets/containers/container.hpp"

namespace game {

class Theme;
class VTutorialKey;

// The arrow keys of the desktop lessons, an inverted T: keys 0, 1, 2 (right, down, left) in the
// bottom row from right to left and key 3 (up) above key 1. One key is current; the overlay
// presses and releases it in turn. Takes no touches.
class VTutorialKeys : public lib::Container {
public:
    static constexpr float kGap = 8;

    explicit VTutorialKeys(Theme& theme);

    // Releases all four and makes `index` current.
    void setCurrent(int index);
    // The current key pressed (selected) or released.
    void toggle(bool on);

    int index() const { return m_index; }
    const std::array<VTutorialKey*, 4>& keys() const { return m_keys; }

private:
    std::array<VTutorialKey*, 4> m_keys{};  // children
    int m_index = 0;
};

}
