/*
 * The base ready() only logs a warning; it fills nothing.
 */
#include "game/services/mini_game.hpp"

#include "lib/log/log.hpp"

namespace game {

void MiniGame::ready() { lib::Log::use("MiniGame").warn("ready: ABSTRACT, override me!"); }

}  // namespace game
