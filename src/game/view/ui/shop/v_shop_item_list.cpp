/*
 * Stacks shop rows downwards in the scroller's content and reports clicks by row id. addItem gives
 * each new row the current width and the next free y, and setW later passes a new width to the
 * rows in the map.
 */
#include "game/view/ui/shop/v_shop_item_list.hpp"

namespace game {

VShopItemList::VShopItemList(platform::TweenManager& tweens, std::function<void(const std::string&)> buy)
    : lib::Scroller(tweens), buyFn(std::move(buy)) {
    scrollingX = false;
}

VShopItemRenderer* VShopItemList::addItem(const std::string& id, const std::string& type,
                                          VShopItemRenderer::Setup data) {
    auto* row = content().addChild(std::make_unique<VShopItemRenderer>(type, std::move(data)));
    if (w() > 0) row->setW(w());
    row->setY(m_nextY);
    // Rows 120 high start at 0, 130 and 260; the content height therefore includes a gap after the
    // last row.
    m_nextY += row->h() + kSpacing;
    row->click = [this, id] {
        if (buyFn) buyFn(id);
    };
    m_items[id] = row;
    content().setH(m_nextY);
    update();
    return row;
}

VShopItemRenderer* VShopItemList::getItem(const std::string& id) const {
    const auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second;
}

void VShopItemList::setW(float value) {
    lib::Scroller::setW(value);
    for (auto& [id, row] : m_items) row->setW(value);
    content().setW(value);
    update();
}

}
