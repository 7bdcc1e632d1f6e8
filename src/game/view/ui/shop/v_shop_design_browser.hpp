#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "lib/utils/json.hpp"
#include "lib/widgets/containers/container.hpp"

namespace lib {
class Button;
class IconLabel;
}

namespace game {

class VTabButton;

// The shirt browser of the shop's first tab: arrows to the neighbouring shirts of the
// catalogue's `list`, the price (hidden for an owned or free shirt) and the buy / select
// button. Each shown shirt goes to previewSkinFn, the narrow hook of the 3D menu scene
// (which puts the shirt on the showcase player). A shirt not owned asks for confirmation
// ("general.confirmPurchase") before buyFn; an owned one goes to buyFn at once.
class VShopDesignBrowser : public lib::Container {
public:
    struct Setup {
        std::uint32_t skinId = 0;
        std::vector<std::uint32_t> skins;                   // the catalogue's list, in browsing order
        lib::Json skinsData;                                // the catalogue record ("skins")
        const std::vector<std::uint32_t>* owned = nullptr;  // the profile's shirts, not owned
        std::function<void(std::uint32_t)> previewSkinFn;
    };

    explicit VShopDesignBrowser(std::function<void(std::uint32_t)> buyFn);
    void setup(Setup data);
    void resize(float width, float height) override;

    std::uint32_t skinId() const { return m_setup.skinId; }
    bool owned(std::uint32_t skinId) const;
    VTabButton* left() const { return m_left; }
    VTabButton* right() const { return m_right; }
    lib::IconLabel* price() const { return m_price; }
    lib::Button* buy() const { return m_buy; }

    std::function<void(std::uint32_t)> buyFn;

private:
    void show(std::uint32_t skinId);
    void step(int direction);
    void onBuy();

    Setup m_setup;
    VTabButton* m_left = nullptr;  // children
    VTabButton* m_right = nullptr;
    lib::IconLabel* m_price = nullptr;
    lib::Button* m_buy = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
