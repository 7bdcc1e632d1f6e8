#pragma once
#include <array>
#include <string_view>

#include "game/model/runner_command.hpp"
#include "game/services/i_tutorial.hpp"
#include "lib/minigames/model/mini_game_tutorial.hpp"

namespace game {

class VTutorial;

// The game's tutorial (G.tutorial): the menu hints ("home" on the main menu's World Cup
// button, "worldcup" on the list's first match), the free refill of lives ("balls", then
// "refill", on the header's lives button) and the four lessons of level 0. A lesson starts when
// the runner passes its distance: the run waits for the lesson's move (nothing else moves the
// runner), the overlay shows the swipe gesture on a touch device or the arrow key otherwise,
// and after 10 s a next button makes the move for the player.
//   run: startLevel(0) ─ update(0, z) each tick ─ lesson ─ waitForInput ─ move ─ inputEnd
//   next button ─ inputCancel ─ triggerInput(awaited) ─ the wait ends ─ inputEnd
// Made by the game object's ready() over the UI controller; reads the device once.
class CTutorial : public lib::MiniGameTutorial, public ITutorial {
public:
    struct Lesson {
        std::string_view id;  // step id and text key part
        RunnerCommand input;  // the move the run waits for
        float angle;          // the gesture's turn, radians clockwise
        int key;              // the key of the cluster
        double from;          // the distance window (from, from + 50), bounds excluded
    };
    static const std::array<Lesson, 4>& lessons();
    static constexpr double kLessonWindow = 50;
    static constexpr double kLessonDelayMs = 10000;

    // `testing`: start from an empty progress record.
    CTutorial(lib::MiniGameUI& ui, const lib::Lang* lang, bool testing = false);

    // ---- ITutorial ----
    void startLevel(std::uint32_t levelId) override;
    void update(std::int32_t levelId, double distance) override;
    void inputCancel() override;
    void home(platform::DisplayObject* worldCupButton) override;
    void worldcup(platform::DisplayObject* match) override;
    bool balls(lib::Button* livesButton) override;

    void left() { lesson(0); }
    void right() { lesson(1); }
    void jump() { lesson(2); }
    void slide() { lesson(3); }
    // The awaited move came: the gesture and the key go, the overlay hides.
    void inputEnd();

    // The UI controller's overlay as the game's (null before the first step is shown).
    VTutorial* vtutorial() const;

    const bool tactile;

private:
    void lesson(std::size_t index);
};

}
