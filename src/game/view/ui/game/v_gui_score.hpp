#pragma once
#include <cstdint>
#include <string>

#include "lib/widgets/containers/container.hpp"

namespace lib {
class Image;
class Text;
}

namespace game {

// One counter of the run HUD ("score" or "tokens"): the icon "icon_" + type (atlas "game"),
// the count in "font_game_score" to its left and, further left, the multiplier ("x1.5",
// green unless the HUD tints it). Laid out leftwards from its origin, which is its right edge;
// its height is the icon's. The HUD sets both values on every frame.
//   children: icon (x = −icon w), text (300 wide, right-aligned), multiplier (100 wide)
class VGUIScore : public lib::Container {
public:
    static constexpr float kTextW = 300;
    static constexpr float kMultiplierW = 100;
    static constexpr float kGap = 20;
    static constexpr std::uint32_t kMultiplierColor = 0x00FF00;

    explicit VGUIScore(std::string type);

    // The count in the language's number format; the multiplier then moves to 20 units left
    // of the digits actually drawn.
    void setScore(double value);
    // 0 hides the multiplier; any other value shows "x" + the value.
    void setBonus(double value);

    const std::string& type() const { return m_type; }
    lib::Image* icon() const { return m_icon; }
    lib::Text* text() const { return m_text; }
    lib::Text* multiplier() const { return m_multiplier; }

private:
    std::string m_type;
    lib::Image* m_icon = nullptr;  // children
    lib::Text* m_text = nullptr;
    lib::Text* m_multiplier = nullptr;
    // The last values written, so an unchanged frame leaves the texts alone.
    double m_score = -1;
    double m_bonus = -1;
};

}
