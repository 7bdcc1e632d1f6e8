/*
 * Shows one skin at a time from a list and lets the player step through it, preview each entry and
 * buy or select it. setup stores the data and calls show; an arrow click goes through step and
 * back into show. Past setup, show alone changes the current id, and it redraws the price, the
 * button label and the arrows to match. onBuy reads that same id and passes it to buyFn, at once
 * or after a dialog.
 */
#include "game/view/ui/shop/v_shop_design_browser.hpp"

#include <algorithm>
#include <cmath>

#include "game/g.hpp"
#include "game/services/run_screens.hpp"
#include "game/view/theme.hpp"
#include "game/view/ui/main/v_tab_button.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/icon_label.hpp"

namespace game {

VShopDesignBrowser::VShopDesignBrowser(std::function<void(std::uint32_t)> buy) : buyFn(std::move(buy)) {
    Theme& theme = look::theme();
    m_left = addChild(std::make_unique<VTabButton>(theme));
    m_left->addTabIcon(look::picture(ui_assets::kIconRight, ui_assets::kAtlasShop));
    if (m_left->icon()) {
        // The left arrow is the right one mirrored about its own middle.
        m_left->icon()->setScaleX(-1);
        // A scale of -1 flips the picture to the left of its x, so x moves right by the width: 40
        // wide at x 30 it would cover -10 to 30, and at x 70 it covers 30 to 70 again.
        m_left->icon()->setX(m_left->icon()->x() + m_left->icon()->width());
    }
    m_right = addChild(std::make_unique<VTabButton>(theme));
    m_right->addTabIcon(look::picture(ui_assets::kIconRight, ui_assets::kAtlasShop));
    m_price = addChild(theme.createIconLabelChrome("tokens"));
    m_buy = addChild(theme.createButtonMain(std::string(ui_texts::kPurchase)));
    m_buy->setW(400);
    m_buy->setH(80);
    m_left->click = [this] { step(-1); };
    m_right->click = [this] { step(1); };
    m_buy->click = [this] { onBuy(); };
}

bool VShopDesignBrowser::owned(std::uint32_t id) const {
    // A null list counts as owning nothing.
    return m_setup.owned && std::find(m_setup.owned->begin(), m_setup.owned->end(), id) != m_setup.owned->end();
}

void VShopDesignBrowser::setup(Setup data) {
    // The owned list is only borrowed, so the caller must keep that vector alive while this view
    // uses it.
    m_setup = std::move(data);
    show(m_setup.skinId);
}

void VShopDesignBrowser::show(std::uint32_t id) {
    m_setup.skinId = id;
    if (m_setup.previewSkinFn) m_setup.previewSkinFn(id);
    const std::string key = std::to_string(id);
    // The records are keyed by the id as decimal text. A missing one becomes an empty object, so
    // it has no price and gets the select label.
    const lib::Json record =
        m_setup.skinsData.is_object() && m_setup.skinsData.contains(key) ? m_setup.skinsData[key] : lib::Json::object();
    const bool premium = record.contains("premium") && record["premium"].is_boolean() && record["premium"].get<bool>();
    double cost = 0;
    // The cost stays 0 for an owned skin and for a missing or non-numeric price. The sign is
    // dropped, so -500 shows as 500.
    if (!owned(id) && record.contains("price") && record["price"].is_number())
        cost = std::fabs(record["price"].get<double>());
    if (cost > 0) {
        if (auto* icon = m_price->iconImage())
            icon->setTexture(look::picture(ui_assets::currencyIcon(premium ? "bucks" : "tokens")));
        m_price->setText(look::number(cost));
        m_price->setVisible(true);
        m_buy->setTextLabel(look::text(ui_texts::kPurchase));
    } else {
        m_price->setVisible(false);
        m_buy->setTextLabel(look::text(ui_texts::kSelect));
    }
    const auto& list = m_setup.skins;
    const auto at = std::find(list.begin(), list.end(), id);
    const bool first = list.empty() || at == list.begin();
    // The end test must come before std::next, which may not step past the end. With the list 4,
    // 7, 9, showing 4 hides the left arrow and showing 9 hides the right one.
    const bool last = list.empty() || at == list.end() || std::next(at) == list.end();
    m_left->setVisible(!first);
    m_left->setEnabled(!first);
    m_right->setVisible(!last);
    m_right->setEnabled(!last);
    // The new price text can change the tag's size, so the row is centred again; before the first
    // layout there is no width to centre in.
    if (w() > 0) resize(w(), h());
}

void VShopDesignBrowser::step(int direction) {
    const auto& list = m_setup.skins;
    const auto at = std::find(list.begin(), list.end(), m_setup.skinId);
    if (at == list.end()) return;
    // Signed arithmetic lets a step left from index 0 give -1, which the range check rejects. The
    // list does not wrap round.
    const auto index = static_cast<long>(at - list.begin()) + direction;
    if (index < 0 || index >= static_cast<long>(list.size())) return;
    show(list[static_cast<std::size_t>(index)]);
}

void VShopDesignBrowser::onBuy() {
    const std::uint32_t id = m_setup.skinId;
    if (owned(id)) {
        if (buyFn) buyFn(id);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    G::screens->showConfirm(look::text(ui_texts::kConfirmPurchase))
        .then(
            [this, alive, id] {
                // The dialog may be answered after this view is destroyed, so alive is tested
                // before m_setup is touched. An answer for a skin that is no longer the one shown
                // is dropped.
                if (alive.expired() || m_setup.skinId != id) return;
                if (buyFn) buyFn(id);
            },
            [] {});
}

void VShopDesignBrowser::resize(float width, float height) {
    lib::Container::resize(width, height);
    const float bottom = height - 20;
    // Laid out from the bottom up, since the price takes its y from the button: at height 600 an
    // 80 high button starts at 500 and the price ends at 480.
    m_buy->setPosition(static_cast<float>(lib::halfDown(width - m_buy->w())), bottom - m_buy->h());
    m_price->setPosition(static_cast<float>(lib::halfDown(width - m_price->w())), m_buy->y() - 20 - m_price->h());
    const float arrowsY = static_cast<float>(lib::halfDown(height - m_left->h())) - 60;
    m_left->setPosition(20, arrowsY);
    m_right->setPosition(width - 20 - m_right->w(), arrowsY);
}

}
