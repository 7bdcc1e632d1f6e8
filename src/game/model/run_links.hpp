#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/model/powerup.hpp"
#include "game/model/runner_command.hpp"

namespace game {

// What the world model asks of the run's controllers, answered through G by the controllers
// themselves (each function is defined beside the controller it reaches), so no model file
// needs a controller's header. Each answers as an absent controller would while its registry
// slot is empty.
namespace run_links {

// The run's copy of every power-up (hidden ones included), from the power-up controller.
std::map<std::string, Powerup> runPowerups();
// Names of the power-ups the profile shows, in the profile's order.
std::vector<std::string> visiblePowerupNames();
// The input controller sends `owner` every move until cleared.
void listenToMoves(const void* owner, std::function<void(RunnerCommand)> handler);
void stopListeningToMoves(const void* owner);

}

}
