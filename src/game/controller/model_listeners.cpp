#include "game/controller/model_listeners.hpp"

#include "game/controller/c_sound.hpp"
#include "game/g.hpp"
#include "game/services/game_social.hpp"
#include "game/services/run_screens.hpp"

namespace game {

void listenToModel(ModelSignals& signals) {
    signals.signalPointsShown.add(
        [](std::int32_t n) { G::cui->showUIEvent("score", lib::Value(static_cast<double>(n))); });
    signals.signalTokensShort.add([] { G::cui->showBuyTokens(); });
    signals.signalJumped.add([] { G::csound->playJump(); });
    signals.signalSlid.add([] { G::csound->playSlide(); });
    signals.signalWhistled.add([] { G::csound->playWhistle(); });
    signals.signalEpisodeUnlocked.add([](std::uint32_t year) {
        G::cui->showWorldCup(true);
        G::cfacebook->openGraphWorldCupUnlocked(year);
        G::cfacebook->shareWorldCupUnlocked(year);
    });
    signals.signalEpisodeHelpAsked.add([](std::uint32_t year) {
        G::cfacebook->sendRequestAskEpisode().then([year] { G::cfacebook->shareAskWorldCup(year); });
    });
}

}  // namespace game
