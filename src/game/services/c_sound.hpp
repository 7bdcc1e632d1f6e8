#pragma once
// The run reaches the game's sound list through G.csound; the class lives with the controllers.
#include "game/controller/c_sound.hpp"
