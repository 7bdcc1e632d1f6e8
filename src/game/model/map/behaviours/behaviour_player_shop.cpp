/*
 * Keeps the figure idling and, each time a countdown drops below zero, queues a clip or a short
 * series behind the one playing, then draws a new wait.
 */
#include "game/model/map/behaviours/behaviour_player_shop.hpp"

#include "game/model/map/elements/player.hpp"
#include "game/model/map/runtime_random.hpp"

namespace game {

BehaviourPlayerShop::BehaviourPlayerShop(Player& player) : Behaviour(player), m_player(player) {}

void BehaviourPlayerShop::update(double elapsed) {
    if (m_player.state().empty()) m_player.setState(ANIMATION_IDLE, false, true);
    m_wait -= elapsed;
    if (m_wait >= 0) return;
    auto queue = [this](const char* anim) { m_player.setState(anim, true, false); };
    // Both ends can be drawn: two of the five values give the plain juggle, and 4 falls to the
    // default.
    switch (RuntimeRandom::randomInt(0, 4)) {
        case 0:
        case 1: queue(ANIMATION_JUGGLE); break;
        case 2:
            queue(ANIMATION_JUGGLE_START);
            queue(ANIMATION_JUGGLE_LOOP);
            queue(ANIMATION_JUGGLE_LOOP);
            queue(ANIMATION_JUGGLE_END);
            break;
        case 3: queue(ANIMATION_WORLD_TOUR); break;
        default:
            queue(ANIMATION_JUGGLE);
            queue(ANIMATION_IDLE);
            queue(ANIMATION_WORLD_TOUR);
            break;
    }
    // The wait runs from the moment of queuing, not from the end of the queued clips.
    m_wait = 5 + 10 * RuntimeRandom::random();
}

}
