/*
 * Turns the selected tab into a view: the tab set's signal and setup both end in setTab, which
 * makes the view if needed, fills it from m_setup and hands it to showView. The views' callbacks
 * read m_setup when they fire, so views kept from an earlier set-up use the latest callbacks.
 * Upgrades and token purchases pass through confirmThen first, while a shirt purchase goes
 * straight to its callback. Opening a tab needs G::game, and a confirmation needs G::screens.
 */
#include "game/view/ui/shop/v_shop.hpp"

#include "game/controller/c_shop.hpp"
#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/model/powerup.hpp"
#include "game/services/game_object.hpp"
#include "game/services/run_screens.hpp"
#include "game/view/theme.hpp"
#include "game/view/ui/main/v_tab_button.hpp"
#include "game/view/ui/shop/v_shop_design_browser.hpp"
#include "game/view/ui/shop/v_shop_item_list.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/utils/math_utils.hpp"
#include "lib/widgets/containers/view_stack.hpp"
#include "lib/widgets/controls/tab_set.hpp"
#include "lib/widgets/layouts/layout_linear.hpp"

namespace game {
namespace {
constexpr float kTabsH = 100;
constexpr float kMargin = 20;

VShopItemRenderer::Setup powerupRow(const Powerup& p, std::uint32_t levelMax) {
    VShopItemRenderer::Setup row;
    // Stored levels count from 0 and the row's from 1, while the maximum is compared with the
    // stored one: with levelMax 4, a stored 4 gives row level 5 and maxLevel true.
    row.level = static_cast<std::int32_t>(p.level + 1);
    row.price = lib::MathUtils::toUInt32(p.upgradeCost());
    row.priceType = "tokens";
    row.title = look::text(ui_texts::powerupName(p.name));
    row.maxLevel = p.level >= levelMax;
    return row;
}
}

VShop::VShop() {
    Theme& theme = look::theme();
    m_tabSet = addChild(std::make_unique<lib::TabSet>());
    m_tabSet->setLayout(std::make_unique<lib::LayoutHorizontal>(*m_tabSet, 10));
    // Added first so that it gets index 0, the case setTab treats as leaving the shop.
    m_back = static_cast<VBackButton*>(m_tabSet->addTab(std::make_unique<VBackButton>(theme)));
    // Same order as cases 1 to 3 of setTab. kShopTabTypes may not hold more than these three
    // entries, since its index also picks the slot here.
    VTabButton** tabs[] = {&m_tabShirts, &m_tabPowerups, &m_tabTokens};
    for (std::size_t i = 0; i < ui_assets::kShopTabTypes.size(); ++i) {
        auto tab = std::make_unique<VTabButton>(theme);
        tab->addTabIcon(look::picture(ui_assets::shopTabIcon(ui_assets::kShopTabTypes[i]), ui_assets::kAtlasShop));
        *tabs[i] = static_cast<VTabButton*>(m_tabSet->addTab(std::move(tab)));
    }
    if (m_tabSet->layout()) m_tabSet->layout()->update();
    m_list = addChild(std::make_unique<lib::ViewStack>(*theme.context().tweens));
    // Connected after the tabs are added, so building the row can't trigger setTab on a shop that
    // has no set-up yet.
    m_tabConnection = platform::ScopedConnection(
        m_tabSet->signalTabChanged, m_tabSet->signalTabChanged.add([this] { setTab(m_tabSet->selectedIndex()); }));
}

VShop::~VShop() = default;

void VShop::setup(Setup data) {
    m_setup = std::move(data);
    // Index 0 would call backFn at once and leave the shop as it opens, so it falls back to 1, as
    // does 4 or a negative number.
    const int index = (m_setup.selectedIndex >= 1 && m_setup.selectedIndex <= 3) ? m_setup.selectedIndex : 1;
    m_tabSet->setSelectedIndex(index);  // without notice
    setTab(index);
    if (m_setup.tabChangeFn) m_setup.tabChangeFn(index);
    if (m_setup.member && m_connectedTo != m_setup.member) {
        // A repeated set-up connects once.
        Member* member = m_setup.member;
        m_powerupConnection = platform::ScopedConnection(
            member->signalPowerupChanged, member->signalPowerupChanged.add([this] { refreshPowerups(); }));
        m_connectedTo = member;
    }
}

// The views already made and the last Setup stay; clearing m_connectedTo lets a later set-up with
// the same member connect again.
void VShop::cleanup() {
    m_powerupConnection = platform::ScopedConnection();
    m_connectedTo = nullptr;
    lib::Container::cleanup();
}

void VShop::setTab(int index) {
    // Told before the switch, so the listener also hears of index 0, ahead of backFn.
    if (m_setup.tabChangeFn) m_setup.tabChangeFn(index);
    Theme& theme = look::theme();
    switch (index) {
        case 0:
            if (m_setup.backFn) m_setup.backFn();
            return;
        case 1: {
            if (!m_browser) {
                auto browser = std::make_unique<VShopDesignBrowser>([this](std::uint32_t id) {
                    if (m_setup.buySkinFn) m_setup.buySkinFn(id);
                });
                m_browser = browser.get();
                m_list->addView(std::move(browser), true);
            }
            VShopDesignBrowser::Setup s;
            s.skinId = m_setup.currentSkin;
            s.skins = CShop::skinList(G::game->config);
            // A config without skins gives the browser an empty object instead of a missing key.
            s.skinsData = G::game->config.contains("skins") ? G::game->config["skins"] : lib::Json::object();
            // Passes on the pointer, not a copy, so the owned list has to outlive its use by the
            // browser.
            s.owned = m_setup.ownedSkins;
            s.previewSkinFn = m_setup.previewSkinFn;
            m_browser->setup(std::move(s));
            showView(m_browser);
            return;
        }
        case 2: {
            if (!m_powerupList) {
                auto list = std::make_unique<VShopItemList>(*theme.context().tweens, [this](const std::string& name) {
                    confirmThen(
                        [this, name] {
                            if (m_setup.upgradePowerupsFn) m_setup.upgradePowerupsFn(name);
                        },
                        std::string(ui_texts::kConfirmUpgrade));
                });
                m_powerupList = list.get();
                m_list->addView(std::move(list), true);
                const std::uint32_t levelMax = CShop::powerupLevelMax();
                // Rows are made on the first opening only; later values reach them by name through
                // refreshPowerups.
                for (const auto& p : m_setup.powerups) {
                    if (p)
                        m_powerupList->addItem(p->name, ui_assets::powerupRowType(p->name), powerupRow(*p, levelMax));
                }
            }
            refreshPowerups();
            showView(m_powerupList);
            return;
        }
        case 3: {
            if (!m_tokensList) {
                auto list = std::make_unique<VShopItemList>(*theme.context().tweens, [this](const std::string& id) {
                    confirmThen(
                        [this, id] {
                            if (m_setup.buyTokensFn) m_setup.buyTokensFn(id);
                        },
                        std::string(ui_texts::kConfirmPurchase));
                });
                m_tokensList = list.get();
                m_list->addView(std::move(list), true);
                const auto packs = CShop::tokenPacks(G::game->config);
                for (std::size_t i = 0; i < packs.size(); ++i) {
                    VShopItemRenderer::Setup row;
                    // Power-up rows start at level 1, so -1 marks a row without a level.
                    row.level = -1;
                    row.price = packs[i].price;
                    row.priceType = "bucks";
                    row.title = look::number(packs[i].quantity) + " " + look::text(ui_texts::kTokens);
                    // The pack's place in the config picks the row's look, while its id is what
                    // buyTokensFn receives.
                    m_tokensList->addItem(packs[i].id, ui_assets::tokensRowType(static_cast<int>(i)), row);
                }
            }
            showView(m_tokensList);
            return;
        }
        default: return;
    }
}

void VShop::showView(lib::Container* view) {
    m_list->addView(view, true);
    // Before the shop's first resize the stack has no width, and the view is spared an empty size.
    if (m_list->w() > 0) view->resize(m_list->w(), m_list->h());
}

void VShop::refreshPowerups() {
    // The profile's signal can arrive before the power-ups tab has ever been opened.
    if (!m_powerupList) return;
    const std::uint32_t levelMax = CShop::powerupLevelMax();
    for (const auto& p : m_setup.powerups) {
        if (!p) continue;
        if (auto* row = m_powerupList->getItem(p->name)) row->setup(powerupRow(*p, levelMax));
    }
}

void VShop::confirmThen(std::function<void()> action, const std::string& key) {
    // The prompt can outlast the shop, and the actions passed in hold this. m_alive dies with the
    // shop, so a late yes then does nothing; holding only a weak pointer keeps the prompt from
    // prolonging the flag. Cleanup alone doesn't expire it. A refusal is ignored.
    std::weak_ptr<bool> alive = m_alive;
    G::screens->showConfirm(look::text(key))
        .then(
            [alive, action] {
                if (!alive.expired()) action();
            },
            [] {});
}

void VShop::resize(float width, float height) {
    lib::Container::resize(width, height);
    if (m_tabSet->layout()) m_tabSet->layout()->update();
    m_tabSet->setPosition(kMargin, kMargin);
    m_list->setPosition(kMargin, kMargin + kTabsH + kMargin);
    // In a 1000 x 800 box the stack sits at (20, 140) and measures 960 x 640. At a height of 120
    // the sum gives -40, which is raised to 0.
    m_list->resize(std::max(0.0f, width - 2 * kMargin), std::max(0.0f, height - 3 * kMargin - kTabsH));
}

}
