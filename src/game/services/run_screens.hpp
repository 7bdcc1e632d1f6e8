#pragma once
#include <string>

#include "lib/promise/promise.hpp"
#include "lib/utils/value.hpp"

namespace game {

class LevelScore;

// The screen-flow controller as the run calls it (G.screens): the run HUD, the continue offer, the
// end screens and the menu. The game's screens derive from it; this base is the null service
// the registry starts with, so a headless run shows nothing. Its promises settle at once: the
// continue offer and the confirm prompt are refused ("cancelled"), the views resolve.
class RunScreens {
public:
    RunScreens() = default;
    virtual ~RunScreens() = default;
    RunScreens(const RunScreens&) = delete;
    RunScreens& operator=(const RunScreens&) = delete;

    // Builds the menu scene and shows the main menu.
    virtual lib::Promise showMenu() { return lib::Promise::resolvedWith(); }
    // Hides the main frame and shows the run HUD bound to G.mainplayer.
    virtual void showUIGame() {}
    // One HUD banner: type "score", "powerup" or "distance" with a number or a text.
    virtual void showUIEvent(const std::string& type, const lib::Value& value) {
        (void)type;
        (void)value;
    }
    // The continue offer after a fall: fulfilled with true when paid or watched for, rejected
    // with "cancelled" when its countdown ends or it is closed.
    virtual lib::Promise showContinueDialog() { return lib::Promise::rejectedWith("cancelled"); }
    // The end screens of a run.
    virtual void showGameOver(const LevelScore& score) { (void)score; }
    // The out-of-lives flow.
    virtual void showAddBalls() {}
    // The shop on its token tab.
    virtual lib::Promise showBuyTokens() { return lib::Promise::resolvedWith(); }
    // The World Cup list, regenerated from the profile; `center` scrolls it to the current step.
    virtual lib::Promise showWorldCup(bool center = true) {
        (void)center;
        return lib::Promise::resolvedWith();
    }
    // A modal yes/no prompt: fulfilled with true on yes, rejected with "cancelled" on no.
    virtual lib::Promise showConfirm(const std::string& text) {
        (void)text;
        return lib::Promise::rejectedWith("cancelled");
    }
    // The run has ended (or another begins): every dialog it opened is settled and closed — a
    // prompt is answered "no", a continue offer still open is refused.
    virtual void closeRunDialogs() {}
    // The modal loading overlay over the whole screen.
    virtual void showLoadingModal() {}
    virtual void hideLoadingModal() {}
    // The main frame's full-screen background picture, shown while a run loads.
    virtual void setBackgroundVisible(bool visible) { (void)visible; }
};

}
