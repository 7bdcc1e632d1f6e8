#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "lib/widgets/containers/container.hpp"
#include "platform/signals/signal.hpp"

namespace lib {
class Button;
class CycledAnimationScale;
class Member;
}

namespace game {

class Member;
class Theme;
class VPurchaseBallsButton;
class VPurchaseButton;

// The header bar of the main frame: the player's counters (tokens, premium currency, lives)
// and the shortcut buttons (shop, options, requests, ranking, achievements, offerwall). Which
// of them show depends on the mode the screen flow sets for each screen (setHeaderType); their
// places follow the header's width. Set up once per boot; it follows the profile's changes and
// the account's premium count until cleanup.
class VHeader : public lib::Container {
public:
    static constexpr const char* TYPE_MENU = "menu";
    static constexpr const char* TYPE_WORLDCUP = "worldcup";
    static constexpr const char* TYPE_ARCADE = "arcade";
    static constexpr const char* TYPE_SHOP = "shop";
    static constexpr const char* TYPE_SHOP_DESIGNS = "shopDesigns";
    static constexpr const char* TYPE_PURCHASE_BALLS = "purchaseBalls";
    static constexpr const char* TYPE_WORLDCUP_UNLOCK = "worldcupUnlock";

    // The record the screen flow builds; actions left empty do nothing.
    struct Setup {
        Member* member = nullptr;             // the game profile: tokens, lives (not owned)
        lib::Member* portalMember = nullptr;  // the account record: premium (not owned)
        std::optional<std::string> achievementsType;
        std::function<void()> tokenFn, premiumFn, ballFn, shopFn, optionsFn, requestsFn, rankingFn;
        std::function<void()> achievementsFn, offerwallFn;
    };

    explicit VHeader(Theme& theme);
    ~VHeader() override;

    void setup(const Setup& data);
    void cleanup() override;
    void dispose() override;
    void setHeaderType(const std::string& type);
    void setW(float value) override;
    // The tokens label from the profile.
    void update();

    const std::optional<std::string>& type() const { return m_type; }

    VPurchaseButton* tokens = nullptr;  // children, in this order
    VPurchaseButton* premium = nullptr;
    VPurchaseBallsButton* balls = nullptr;
    VPurchaseButton* shop = nullptr;
    lib::Button* options = nullptr;
    lib::Button* facebook = nullptr;
    lib::Button* ranking = nullptr;
    lib::Button* achievements = nullptr;
    lib::Button* offerwall = nullptr;
    std::unique_ptr<lib::CycledAnimationScale> offerwallPulse;

    Member* member = nullptr;
    lib::Member* portalMember = nullptr;
    std::optional<std::string> achievementsType;
    std::function<void()> achievementsFn;
    std::function<void()> offerwallFn;

protected:
    void updatePositions();

private:
    void infoChanged();
    void disconnect();

    Theme& m_theme;  // not owned
    std::optional<std::string> m_type;
    platform::SignalConnection m_changedConnection = 0;
    platform::SignalConnection m_infoConnection = 0;
};

}
