#pragma once
#include <functional>
#include <memory>

#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"

namespace lib {
class Timer;
}

namespace game {

class Member;

// Out of lives (balls). Normal mode: ask friends, or buy the missing lives (premium currency,
// config items.lives; enabled only while lives are missing), with the countdown to the next
// life (red, under the message; it stops at 0). Free-lives mode (shareMode): the defeat
// picture, an ask button naming the free lives, no buy button. The countdown is reset by
// each setup and stopped when the dialog hides, is cleaned up or destroyed.
class VWorldCupBallsDialog : public lib::VMiniGameDialog {
public:
    struct Setup {
        Member* member = nullptr;  // not owned
        bool shareMode = false;
        std::uint32_t freeBalls = 0;
        std::function<void()> inviteFn, buyFn;
    };
    ~VWorldCupBallsDialog() override;

    void init() override;
    void setup(Setup data);
    void cleanup() override;
    void resize(float width, float height) override;

    lib::Button* askButton() const { return m_ask; }
    lib::Button* buyButton() const { return m_buy; }
    lib::Text* timerText() const { return m_timerText; }
    lib::Timer* timer() const { return m_timer.get(); }
    lib::Image* picture() const { return m_picture; }
    lib::Text* text() const { return m_text; }

private:
    void stopTimer();

    Setup m_setup;
    lib::Image* m_picture = nullptr;  // children
    lib::Text* m_text = nullptr;
    lib::Text* m_timerText = nullptr;
    lib::Button* m_ask = nullptr;
    lib::Button* m_buy = nullptr;
    std::unique_ptr<lib::Timer> m_timer;
};

}
