// The shop screen: shirts with their 3D preview, power-up upgrades and token packs, each
// purchase handed to CShop.
#include <memory>
#include <string>

#include "game/controller/c_shop.hpp"
#include "game/controller/c_ui.hpp"
#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/services/c3d.hpp"
#include "game/services/shirt_preview.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/shop/v_shop.hpp"

namespace game {

// Opens the shop with index 3 selected.
lib::Promise CUI::showBuyTokens() { return showShop(3); }

lib::Promise CUI::showShop(int selectedIndex) {
    analyticsPage("shop");
    showUIMenus();
    setHeaderType(VHeader::TYPE_SHOP);
    // Without the main view there is nothing to add the screen to, so the promise resolves at
    // once.
    if (!main) return lib::Promise::resolvedWith();
    if (!m_shop) {
        auto made = std::make_unique<VShop>();
        m_shop = made.get();
        adoptScreen(std::move(made));
    }
    // Null when there is no 3D service or it can't preview shirts; the callbacks below check for
    // that and the shop works without a preview.
    auto* preview = dynamic_cast<ShirtPreview*>(G::c3d);
    Member& member = profile();
    VShop::Setup setup;
    setup.selectedIndex = selectedIndex;
    setup.member = &member;
    // The skins are unloaded before the menu replaces the shop.
    setup.backFn = [this, preview] {
        if (preview) preview->unloadSkins();
        showMenu();
    };
    // Passed as a pointer into the profile, so the view reads the live list and not a copy.
    setup.ownedSkins = &member.skins;
    setup.currentSkin = member.selectedSkin;
    setup.previewSkinFn = [preview](std::uint32_t skin) {
        if (preview) preview->previewSkin(skin);
    };
    setup.buySkinFn = [](std::uint32_t skin) { G::cshop->buySkin(skin); };
    setup.powerups = G::cshop->offeredPowerups();
    setup.upgradePowerupsFn = [](const std::string& name) { G::cshop->upgradePowerup(name); };
    setup.buyTokensFn = [](const std::string& key) { G::cshop->buyTokens(key); };
    // Index 0 sends no page of its own, since opening the shop already reported "shop"; index 2
    // reports "shop_2". Index 1 alone has the designs header.
    setup.tabChangeFn = [this](int index) {
        if (index > 0) analyticsPage("shop_" + std::to_string(index));
        setHeaderType(index == 1 ? VHeader::TYPE_SHOP_DESIGNS : VHeader::TYPE_SHOP);
    };
    m_shop->setup(std::move(setup));
    return addView(m_shop);
}

}
