/*
 * Sets hitbox, shirt and apparels once at construction, while each setup() replaces the behaviour,
 * after Player::setup() has filled the fields it starts from.
 */
#include "game/model/map/elements/streaker.hpp"

#include "game/model/map/behaviours/behaviour_streaker.hpp"
#include "game/model/map/elements/defender.hpp"

namespace game {

Streaker::Streaker() {
    hitbox = Defender::HITBOX;
    skin = 201;
    apparels = {"-player_body", "streaker_body", "Censure_1", "Censure_2", "Censure_3"};
}

void Streaker::setup(const lib::Json& args) {
    Player::setup(args);
    m_behaviour = std::make_unique<BehaviourStreaker>(*this);
}

}
