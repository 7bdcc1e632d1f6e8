#pragma once
#include <cstdint>
#include <string>

#include "lib/widgets/controls/button.hpp"

namespace lib {
class IconLabel;
class Text;
}

namespace game {

// One row of the shop's lists (a power-up upgrade or a token pack): the "shop_button" skin,
// the icon "icon_" + type at the left, the level tag at the right ("Lvl" and the level, or
// "Purchase" for a negative level) and, beside it, the title above the price tag (amount and
// "icon_" + price type). A row at the maximum level shows the max-level text without icon and
// is disabled, so its click does nothing.
class VShopItemRenderer : public lib::Button {
public:
    struct Setup {
        std::int32_t level = -1;
        std::uint32_t price = 0;
        std::string priceType = "tokens";  // or "bucks"
        std::string title;
        bool maxLevel = false;
    };

    VShopItemRenderer(const std::string& type, Setup data);
    void setup(Setup data);
    // Redraws the price tag alone.
    void setupPrice();
    void setW(float value) override;
    void setH(float value) override;

    const Setup& current() const { return m_setup; }
    lib::IconLabel* priceTag() const { return m_priceTag; }
    lib::Text* levelTag() const { return m_levelTag; }
    lib::Text* titleText() const { return m_title; }

private:
    void place();

    Setup m_setup;
    lib::Text* m_levelTag = nullptr;  // children
    lib::Text* m_title = nullptr;
    lib::IconLabel* m_priceTag = nullptr;
};

}
