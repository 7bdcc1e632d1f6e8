#pragma once
#include <cstdint>

namespace game {

// The tutorial controller as the run calls it (G.ctutorial, also the game object's `tutorial`).
// Level 0 teaches left, right, jump and slide while the runner passes given distances. This base
// teaches nothing: the null service the registry starts with.
class CTutorial {
public:
    CTutorial() = default;
    virtual ~CTutorial() = default;
    CTutorial(const CTutorial&) = delete;
    CTutorial& operator=(const CTutorial&) = delete;

    // At a story level's start: level 0 resets its lessons and turns the run's tutorial mode on.
    virtual void startLevel(std::uint32_t levelId) { (void)levelId; }
    // Every tick in tutorial mode, with the runner's z.
    virtual void update(std::int32_t levelId, double distance) {
        (void)levelId;
        (void)distance;
    }
    // The lessons' next button: performs the awaited input, then ends the wait.
    virtual void inputCancel() {}
};

}  // namespace game
