#pragma once
#include <cstdint>

#include "game/model/map/elements/player.hpp"

namespace game {

// The showcase footballer of the menu and the shop. Its behaviour is made once, with it.
class PlayerShop final : public Player {
public:
    static constexpr ElementClass kClass = ElementClass::PlayerShop;

    PlayerShop();
    ElementClass elementClass() const override { return kClass; }

    // Wears another shirt.
    lib::Promise setSkin(std::uint32_t skinId);
};

}
