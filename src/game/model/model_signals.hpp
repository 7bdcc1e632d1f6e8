#pragma once
#include <cstdint>

#include "platform/signals/signal.hpp"

namespace game {

// What the run and the profile report upward: the screens, sounds and social controls listen
// (see listenToModel) and the model never calls them itself. One set per run assembly, held as
// G.signals; the registry's own set has no listeners.
struct ModelSignals {
    // A single gain of more points than one token is worth, with the points gained.
    platform::Signal<std::int32_t> signalPointsShown;
    // A purchase with tokens was refused: the profile holds fewer than it costs.
    platform::Signal<> signalTokensShort;
    platform::Signal<> signalJumped;
    platform::Signal<> signalSlid;
    // A referee came close enough to the runner to whistle.
    platform::Signal<> signalWhistled;
    // A World Cup episode was unlocked, and the player asked friends to help unlock one, by year.
    platform::Signal<std::uint32_t> signalEpisodeUnlocked;
    platform::Signal<std::uint32_t> signalEpisodeHelpAsked;
};

}
