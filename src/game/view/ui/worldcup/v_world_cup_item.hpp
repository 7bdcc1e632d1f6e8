#pragma once
#include <memory>

#include "lib/widgets/containers/infinite_container_item.hpp"
#include "lib/widgets/controls/button.hpp"

namespace lib {
class IconLabel;
class Image;
class Scale3Textures;
class Text;
}

namespace game {

// One row of the World Cup list, drawn from a WorldCupItem (a Value holding the shared
// record): a match shows its stars, level number, the two flags and a two-line title (stage,
// minute); a gate shows only its year. The row is enabled exactly while the entry is
// available; the current step takes the theme's highlight skin. Made by the list's factory,
// handed from cell to cell as the list scrolls.
class VWorldCupItem : public lib::Button, public lib::IInfiniteContainerItem {
public:
    VWorldCupItem();

    void setList(lib::InfiniteContainer* list) override { (void)list; }
    void setData(const lib::Value& item) override;
    void setW(float value) override;
    void setH(float value) override;

    lib::Image* stars() const { return m_stars; }
    lib::Text* level() const { return m_level; }
    lib::Image* flagLeft() const { return m_flagLeft; }
    lib::Image* flagRight() const { return m_flagRight; }
    lib::Text* title() const { return m_title; }
    lib::Text* episodeTitle() const { return m_episodeTitle; }
    // A gate row's key in the skin's badge and, while the episode is locked, its token price.
    lib::Image* gateKey() const { return m_gateKey; }
    lib::IconLabel* gatePrice() const { return m_gatePrice; }
    bool highlighted() const { return m_highlighted; }

private:
    void place();
    void setSkin(bool highlighted);

    // Children, owned by the display tree.
    lib::Image* m_stars = nullptr;
    lib::Text* m_level = nullptr;
    lib::Image* m_flagLeft = nullptr;
    lib::Image* m_flagRight = nullptr;
    lib::Text* m_title = nullptr;
    lib::Text* m_episodeTitle = nullptr;
    lib::Image* m_gateKey = nullptr;
    lib::IconLabel* m_gatePrice = nullptr;
    // The up and down skins of the plain and the highlighted look.
    std::shared_ptr<const lib::Scale3Textures> m_up, m_down, m_highUp, m_highDown;
    bool m_highlighted = false;
};

}
