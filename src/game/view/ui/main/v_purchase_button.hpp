#pragma once
#include <string>

#include "lib/widgets/controls/button.hpp"

namespace game {

class Theme;

// The header's counter button: the purchase skin, the icon "header_icon_" + type at the left
// and a right-aligned "font_grey" label ending 54 units before the right edge; 280 wide. Made
// with the types "tokens", "bucks", "balls" and "shop".
class VPurchaseButton : public lib::Button {
public:
    static constexpr float kWidth = 280;
    static constexpr int kPaddingRight = 54;

    VPurchaseButton(Theme& theme, std::string type);

    const std::string& type() const { return m_type; }

protected:
    Theme& m_theme;  // not owned

private:
    std::string m_type;
};

}
