/*
 * Resets a pooled power-up for reuse and, once its caught flag is set, lifts it ever faster while
 * turning it.
 */
#include "game/model/map/elements/bonus.hpp"

#include <cmath>
#include <numbers>

namespace game {

void Bonus::setup(const lib::Json& args) {
    Element::setup(args);
    type = jsonString(args, "type");
    caught = false;
    verticalSpeed = 0;
}

void Bonus::update(double elapsed) {
    if (!caught) return;
    // Speed grows before it is applied: a first frame of 0.1 s gives speed 200 and a rise of 20.
    verticalSpeed += 2000 * elapsed;
    y += verticalSpeed * elapsed;
    angle = std::fmod(angle + 20 * elapsed, 2 * std::numbers::pi);
}

}
