#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "lib/widgets/containers/container.hpp"
#include "lib/widgets/frame_listener.hpp"

namespace lib {
class Button;
class Image;
}

namespace game {

class MainPlayer;
class VGUIEvent;
class VGUIScore;

// The run HUD, drawn over the 3D pitch while a run is on: the pause button, the event banner,
// the score and token counters and a column of icons for the active power-ups (the newest at
// the bottom, blinking in their last second). Made once per boot by the screen flow, set up
// again for every run with the new runner, and only hidden between runs. Each frame on the
// stage it copies the runner's counts and power-up states (update); the column is laid out
// again only when an icon's activity changed.
//   children: pause (30, 30), event (full size), score, tokens, power-up column
class VGUI : public lib::Container {
public:
    static constexpr unsigned padding = 30;
    static constexpr std::uint32_t kBonusColor = 0xFFAA00;  // multiplier while "bonus" runs
    static constexpr double kBlinkPeriod = 0.3;             // seconds
    static constexpr double kBlinkHidden = 0.15;            // the first part of each period
    static constexpr double kBlinkFromSeconds = 1;          // an icon blinks with this much left
    static constexpr float kBlinkAlpha = 0.01f;

    struct Setup {
        MainPlayer* player = nullptr;  // not owned: the runner of this run
        std::function<void()> pauseFn;
    };

    // One icon per visible power-up of the game (G.cpowerup's list, in its order).
    VGUI();
    ~VGUI() override;

    // Every icon hidden and inactive, the blink clock at 0, then one update.
    void setup(Setup data);
    void cleanup() override;
    void resize(float width, float height) override;

    lib::Button* pause() const { return m_pause; }
    VGUIEvent* event() const { return m_event; }
    VGUIScore* score() const { return m_score; }
    VGUIScore* tokens() const { return m_tokens; }
    lib::Container* powerups() const { return m_powerups; }
    // The icon of a power-up, null for one without (the hidden ones).
    lib::Image* powerupImage(const std::string& name) const;
    bool powerupActive(const std::string& name) const;
    double powerupsBlinkTime() const { return m_blinkTime; }
    MainPlayer* player() const { return m_setup.player; }

protected:
    void update(double elapsed);

private:
    Setup m_setup;
    lib::Button* m_pause = nullptr;  // children
    VGUIEvent* m_event = nullptr;
    VGUIScore* m_score = nullptr;
    VGUIScore* m_tokens = nullptr;
    lib::Container* m_powerups = nullptr;
    std::map<std::string, lib::Image*> m_powerupsImages;  // in the column
    std::map<std::string, bool> m_powerupsActive;
    double m_blinkTime = 0;
    lib::FrameListener m_frameListener;
};

}
