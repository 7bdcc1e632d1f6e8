#pragma once
#include <string>

#include "lib/utils/value.hpp"

namespace game {

class LevelScore;

// The screen-flow controller as the run calls it (G.cui): the run HUD, the continue offer, the
// end screens and the menu. The game's screens derive from it; this base is the null service
// the registry starts with, so a headless run shows nothing.
class CUI {
public:
    CUI() = default;
    virtual ~CUI() = default;
    CUI(const CUI&) = delete;
    CUI& operator=(const CUI&) = delete;

    // Hides the main frame and shows the run HUD bound to G.mainplayer.
    virtual void showUIGame() {}
    // One HUD banner: type "score", "powerup" or "distance" with a number or a text.
    virtual void showUIEvent(const std::string& type, const lib::Value& value) {
        (void)type;
        (void)value;
    }
    // The end screens of a run.
    virtual void showGameOver(const LevelScore& score) { (void)score; }
    // The out-of-lives flow.
    virtual void showAddBalls() {}
    // The modal loading overlay over the whole screen.
    virtual void showLoadingModal() {}
    virtual void hideLoadingModal() {}
    // The main frame's full-screen background picture, shown while a run loads.
    virtual void setBackgroundVisible(bool visible) { (void)visible; }
};

}  // namespace game
