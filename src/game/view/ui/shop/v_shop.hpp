#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/widgets/containers/container.hpp"
#include "platform/signals/signal.hpp"

namespace lib {
class TabSet;
class ViewStack;
}

namespace game {

class Member;
class Powerup;
class VBackButton;
class VShopDesignBrowser;
class VShopItemList;
class VTabButton;

// The shop screen: a row of tabs (0 back, 1 shirts, 2 power-ups, 3 token packs) over a view
// stack showing the tab's view. The shirt browser and the two lists are made on first use and
// kept; the browser is set up again at each showing of its tab, the power-up rows refresh at
// each showing and whenever the profile's power-ups change while the shop is set up. Every
// purchase goes out through the callbacks; the confirmations are the screen flow's prompt.
//
//   setup ─ tab selected silently ─ setTab (tabChangeFn, view) ─ tabChangeFn again ─ connect
class VShop : public lib::Container {
public:
    struct Setup {
        int selectedIndex = 1;     // 0 or absent: the shirts tab
        Member* member = nullptr;  // whose power-up changes refresh the list (not owned)
        std::function<void()> backFn;
        const std::vector<std::uint32_t>* ownedSkins = nullptr;  // the profile's list itself
        std::uint32_t currentSkin = 0;
        std::function<void(std::uint32_t)> previewSkinFn;
        std::function<void(std::uint32_t)> buySkinFn;
        std::vector<std::shared_ptr<Powerup>> powerups;  // the visible ones, in order
        std::function<void(const std::string&)> upgradePowerupsFn;
        std::function<void(const std::string&)> buyTokensFn;  // a pack id (its premium price)
        std::function<void(int)> tabChangeFn;
    };

    VShop();
    ~VShop() override;

    void setup(Setup data);
    // Disconnects the shop from the profile's power-up changes.
    void cleanup() override;
    void resize(float width, float height) override;

    lib::TabSet* tabSet() const { return m_tabSet; }
    VBackButton* backButton() const { return m_back; }
    VTabButton* tabShirts() const { return m_tabShirts; }
    VTabButton* tabPowerups() const { return m_tabPowerups; }
    VTabButton* tabTokens() const { return m_tabTokens; }
    lib::ViewStack* list() const { return m_list; }
    VShopDesignBrowser* browser() const { return m_browser; }
    VShopItemList* powerupList() const { return m_powerupList; }
    VShopItemList* tokensList() const { return m_tokensList; }

private:
    void setTab(int index);
    void showView(lib::Container* view);
    void refreshPowerups();
    void confirmThen(std::function<void()> action, const std::string& key);

    Setup m_setup;
    lib::TabSet* m_tabSet = nullptr;  // children
    VBackButton* m_back = nullptr;
    VTabButton* m_tabShirts = nullptr;
    VTabButton* m_tabPowerups = nullptr;
    VTabButton* m_tabTokens = nullptr;
    lib::ViewStack* m_list = nullptr;
    // Views of the stack, made on first use (owned by the stack).
    VShopDesignBrowser* m_browser = nullptr;
    VShopItemList* m_powerupList = nullptr;
    VShopItemList* m_tokensList = nullptr;
    platform::ScopedConnection m_tabConnection;
    platform::ScopedConnection m_powerupConnection;
    Member* m_connectedTo = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
