/*
 * Clears the map, then puts the run loop back at normal speed.
 */
#include "game/services/c3d.hpp"

#include "game/controller/c_map.hpp"
#include "game/controller/c_run.hpp"
#include "game/g.hpp"

namespace game {

void C3D::initMenuScene() {
    G::cmap->reset();
    G::crun->resumeAtNormalSpeed();
}

}
