/*
 * Gives a prop its type and hitbox; any type but "plot", even a missing one, gets the large box.
 */
#include "game/model/map/elements/obstacle.hpp"

namespace game {

void Obstacle::setup(const lib::Json& args) {
    Element::setup(args);
    type = jsonString(args, "type");
    hitbox = type == "plot" ? SMALL_HITBOX : LARGE_HITBOX;
}

}
