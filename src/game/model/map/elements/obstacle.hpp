#pragma once
#include <string>

#include "game/model/map/elements/element.hpp"

namespace game {

// A prop on the pitch: a "plot" (low cone, jumped), a "wheel" or a "sign". Never moves.
class Obstacle final : public Element {
public:
    static constexpr ElementClass kClass = ElementClass::Obstacle;
    static constexpr Hitbox SMALL_HITBOX = {-50, -20, 101, 21};
    static constexpr Hitbox LARGE_HITBOX = {-50, -40, 101, 41};

    ElementClass elementClass() const override { return kClass; }

    // The base fields, `type`, and the hitbox by type.
    void setup(const lib::Json& args) override;

    std::string type;
};

}
