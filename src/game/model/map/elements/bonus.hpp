#pragma once
#include <string>

#include "game/model/map/elements/element.hpp"

namespace game {

// A power-up on the pitch, carrying the name of the power-up it activates. A caught one rises
// and spins; the level streamer removes it once it lies behind the runner.
class Bonus final : public Element {
public:
    static constexpr ElementClass kClass = ElementClass::Bonus;
    static constexpr Hitbox HITBOX = {-30, -30, 61, 61};

    Bonus() { hitbox = HITBOX; }
    ElementClass elementClass() const override { return kClass; }

    // The base fields and `type`, the power-up's name.
    void setup(const lib::Json& args) override;
    void update(double elapsed) override;

    std::string type;
    bool caught = false;
    double verticalSpeed = 0;
};

}
