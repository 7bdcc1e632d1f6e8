#pragma once
#include "game/model/map/behaviours/behaviour.hpp"

namespace game {

class Player;

// The menu's showcase footballer: idles, and every 5 to 15 s juggles or waves. Made once with
// its element, so its wait carries over between visits of the menu.
class BehaviourPlayerShop final : public Behaviour {
public:
    static constexpr const char* ANIMATION_IDLE = "idle_loop";
    static constexpr const char* ANIMATION_WORLD_TOUR = "world_tour";
    static constexpr const char* ANIMATION_JUGGLE = "juggle";
    static constexpr const char* ANIMATION_JUGGLE_START = "juggle_start";
    static constexpr const char* ANIMATION_JUGGLE_LOOP = "juggle_loop";
    static constexpr const char* ANIMATION_JUGGLE_END = "juggle_end";

    explicit BehaviourPlayerShop(Player& player);
    void update(double elapsed) override;

    double waitSeconds() const { return m_wait; }

private:
    Player& m_player;
    double m_wait = 3;
};

}
