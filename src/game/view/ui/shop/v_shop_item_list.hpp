#pragma once
#include <functional>
#include <map>
#include <string>

#include "game/view/ui/shop/v_shop_item_renderer.hpp"
#include "lib/widgets/containers/scroller.hpp"

namespace game {

// A vertical scrolling list of shop rows, 10 apart, each as wide as the list. A row's click
// calls buyFn with the row's id. Rows are kept by id (getItem).
class VShopItemList : public lib::Scroller {
public:
    static constexpr float kSpacing = 10;
    VShopItemList(platform::TweenManager& tweens, std::function<void(const std::string&)> buyFn);

    VShopItemRenderer* addItem(const std::string& id, const std::string& type, VShopItemRenderer::Setup data);
    VShopItemRenderer* getItem(const std::string& id) const;
    const std::map<std::string, VShopItemRenderer*>& items() const { return m_items; }
    void setW(float value) override;

    std::function<void(const std::string&)> buyFn;

private:
    std::map<std::string, VShopItemRenderer*> m_items;  // rows, owned by the content
    float m_nextY = 0;
};

}
