#pragma once
#include "game/model/map/elements/player.hpp"

namespace game {

// Two stretcher bearers and their stretcher, standing across the pitch. A slide passes under
// the stretcher only near its middle.
class Stretcher final : public Player {
public:
    static constexpr ElementClass kClass = ElementClass::Stretcher;
    static constexpr Hitbox HITBOX = {-110, -30, 221, 41};

    Stretcher();
    ElementClass elementClass() const override { return kClass; }

    // The player fields, turned across the pitch to one side or the other at random.
    void setup(const lib::Json& args) override;
    void update(double elapsed) override;
};

}
