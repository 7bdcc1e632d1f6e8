#pragma once
#include "game/model/map/behaviours/behaviour.hpp"

namespace game {

class Player;

// The pitch invader: runs toward the runner on a slant that crosses the middle lane after 500
// units of travel.
class BehaviourStreaker final : public Behaviour {
public:
    static constexpr const char* ANIMATION = "streaker";

    // The yaw is set from the invader's position, which must already be set up.
    explicit BehaviourStreaker(Player& streaker);
    void update(double elapsed) override;

private:
    Player& m_streaker;
};

}
