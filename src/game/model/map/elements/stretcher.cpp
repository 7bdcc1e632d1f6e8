/*
 * Restarts its one animation whenever the animator has stopped.
 */
#include "game/model/map/elements/stretcher.hpp"

#include <numbers>

#include "game/model/map/runtime_random.hpp"

namespace game {

Stretcher::Stretcher() : Player(AnimationRanges::stretcher()) {
    hitbox = HITBOX;
    skin = 201;
    apparels = {"-Shadow_Player", "Brassard_Brancardier"};
}

void Stretcher::setup(const lib::Json& args) {
    Player::setup(args);
    // A draw of 0.3 gives -pi/2, a draw of 0.5 gives pi/2.
    angle = std::numbers::pi / 2 * (RuntimeRandom::random() < 0.5 ? -1 : 1);
}

void Stretcher::update(double elapsed) {
    Player::update(elapsed);
    // The name does not end in "loop", so looping is asked for explicitly.
    if (state().empty()) setState("stretcher", false, true);
}

}
