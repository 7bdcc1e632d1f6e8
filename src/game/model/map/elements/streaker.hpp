#pragma once
#include "game/model/map/elements/player.hpp"

namespace game {

// A pitch invader, censored, running across the runner's path.
class Streaker final : public Player {
public:
    static constexpr ElementClass kClass = ElementClass::Streaker;

    Streaker();
    ElementClass elementClass() const override { return kClass; }

    // The player fields, then a new invader behaviour from the position.
    void setup(const lib::Json& args) override;
};

}
