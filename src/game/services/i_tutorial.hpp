#pragma once
#include <cstdint>

namespace platform {
class DisplayObject;
}

namespace lib {
class Button;
}

namespace game {

// The game's tutorial as the run and the screen flow call it (G.tutorial, and the shell's
// `tutorial` service). Level 0 teaches left, right, jump and slide while the runner passes
// given distances; the menus get their hints. The controller CTutorial
// (game/controller/c_tutorial.hpp) implements it; this base teaches nothing: the null service
// the registry starts with.
class ITutorial {
public:
    ITutorial() = default;
    virtual ~ITutorial() = default;
    ITutorial(const ITutorial&) = delete;
    ITutorial& operator=(const ITutorial&) = delete;

    // ---- the run ----
    // At a story level's start: level 0 resets its lessons and turns the run's tutorial mode on.
    virtual void startLevel(std::uint32_t levelId) { (void)levelId; }
    // Every tick in tutorial mode, with the runner's z.
    virtual void update(std::int32_t levelId, double distance) {
        (void)levelId;
        (void)distance;
    }
    // The lessons' next button: performs the awaited input, then ends the wait.
    virtual void inputCancel() {}

    // ---- the screen flow ----
    // The main menu is shown: the hint on its World Cup button.
    virtual void home(platform::DisplayObject* worldCupButton) { (void)worldCupButton; }
    // The World Cup list is centred on its first match: the hint on that row.
    virtual void worldcup(platform::DisplayObject* match) { (void)match; }
    // No lives left: true when the tutorial's free refill took over (on the header's lives
    // button), false when the screen flow is to offer lives itself.
    virtual bool balls(lib::Button* livesButton) {
        (void)livesButton;
        return false;
    }
};

}
