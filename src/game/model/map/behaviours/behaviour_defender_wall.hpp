#pragma once
#include <cstdint>

#include "game/model/map/behaviours/behaviour_defender.hpp"

namespace game {

// Type "wall": one of a free-kick wall. Starts its loop after a random countdown of frames, so
// the men of a wall are out of step, and now and then sneezes. Never moves or turns.
class BehaviourDefenderWall final : public BehaviourDefender {
public:
    static constexpr const char* ANIMATION_WALL = "wall";
    static constexpr const char* ANIMATION_SNEEZE = "idle_sneeze";
    static constexpr std::int32_t kSneezeOdds = 5000;

    BehaviourDefenderWall(Defender& defender, Element* target = nullptr);
    void update(double elapsed) override;

private:
    std::uint32_t m_countdown;
    bool m_started = false;
};

}
