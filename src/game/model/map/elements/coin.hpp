#pragma once
#include "game/model/map/elements/element.hpp"

namespace game {

// A token on the pitch. Once caught it flies up and away and removes itself from the map; while
// the runner's magnet is on, one that comes close is pulled onto the runner.
class Coin final : public Element {
public:
    static constexpr ElementClass kClass = ElementClass::Coin;
    static constexpr Hitbox HITBOX = {-20, -20, 41, 41};
    // Height above which a caught token leaves the map.
    static constexpr double kFlyAwayHeight = 400;

    Coin() { hitbox = HITBOX; }
    ElementClass elementClass() const override { return kClass; }

    void setup(const lib::Json& args) override;
    void update(double elapsed) override;

    bool caught = false;
    bool attracted = false;
    double verticalSpeed = 0;
};

}
