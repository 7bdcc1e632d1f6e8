#include "game/model/map/elements/referee.hpp"

#include "game/g.hpp"
#include "game/model/map/elements/defender.hpp"
#include "game/model/model_signals.hpp"

namespace game {

Referee::Referee() {
    hitbox = Defender::HITBOX;
    skin = 200;
    apparels = {"Sifflet", "Carton_Rouge"};
}

void Referee::setup(const lib::Json& args) {
    Player::setup(args);
    m_whistled = false;
}

void Referee::update(double elapsed) {
    Player::update(elapsed);
    if (state().empty()) setState("referee_loop");
    // Where its view stands relative to the runner: the view is drawn at z + G.worldZ.
    if (!m_whistled && z + G::worldZ < kWhistleDistance) {
        m_whistled = true;
        G::signals->signalWhistled.dispatch();
    }
}

}
