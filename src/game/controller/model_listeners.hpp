#pragma once
#include "game/model/model_signals.hpp"

namespace game {

// Lets the screens, sounds and social controls of the registry answer what the model reports.
// The listeners look the services up in G when a signal fires, so a later fill of G is heard.
void listenToModel(ModelSignals& signals);

}
