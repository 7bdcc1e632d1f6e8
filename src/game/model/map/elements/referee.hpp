#pragma once
#include "game/model/map/elements/player.hpp"

namespace game {

// A referee standing on the pitch, whistle in mouth and red card in hand. It whistles once as
// the runner comes within 800 units.
class Referee final : public Player {
public:
    static constexpr ElementClass kClass = ElementClass::Referee;
    static constexpr double kWhistleDistance = 800;

    Referee();
    ElementClass elementClass() const override { return kClass; }

    void setup(const lib::Json& args) override;
    void update(double elapsed) override;

    bool whistled() const { return m_whistled; }

private:
    bool m_whistled = false;
};

}
