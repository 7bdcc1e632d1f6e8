/*
 * Connects the model's signals to services in G: points and missing tokens go to the screens,
 * moves to the sounds, and episode events to the screens and the social service.
 */
#include "game/controller/model_listeners.hpp"

#include "game/controller/c_sound.hpp"
#include "game/g.hpp"
#include "game/services/game_social.hpp"
#include "game/services/run_screens.hpp"

namespace game {

void listenToModel(ModelSignals& signals) {
    signals.signalPointsShown.add(
        [](std::int32_t n) { G::screens->showUIEvent("score", lib::Value(static_cast<double>(n))); });
    signals.signalTokensShort.add([] { G::screens->showBuyTokens(); });
    signals.signalJumped.add([] { G::csound->playJump(); });
    signals.signalSlid.add([] { G::csound->playSlide(); });
    signals.signalWhistled.add([] { G::csound->playWhistle(); });
    signals.signalEpisodeUnlocked.add([](std::uint32_t year) {
        G::screens->showWorldCup(true);
        G::social->openGraphWorldCupUnlocked(year);
        G::social->shareWorldCupUnlocked(year);
    });
    signals.signalEpisodeHelpAsked.add([](std::uint32_t year) {
        // The share waits until the request's promise is fulfilled; the year is captured by value
        // because the signal's call may have returned by then.
        G::social->sendRequestAskEpisode().then([year] { G::social->shareAskWorldCup(year); });
    });
}

}
