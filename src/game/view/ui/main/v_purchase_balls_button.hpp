#pragma once
#include <memory>

#include "game/view/ui/main/v_purchase_button.hpp"
#include "platform/signals/signal.hpp"

namespace platform {
class Tween;
}

namespace lib {
class Text;
class Timer;
}

namespace game {

class Member;

// The header's lives button: the lives count over the icon ("font_balls", pivot at its centre)
// and, on the label, the countdown to the next life ("wc.balls.full" at the maximum). A change
// of the count pops it: it grows to 1.4 (0.6 s, back-in), takes the new number at its largest
// and shrinks back (0.6 s, back-in-out); changes during a pop start no second one. update()
// runs on set-up, on every lives signal, when the countdown ends and at the pop's peak.
// cleanup and dispose stop listening and kill the pop; dispose also ends the countdown.
class VPurchaseBallsButton : public VPurchaseButton {
public:
    explicit VPurchaseBallsButton(Theme& theme);
    ~VPurchaseBallsButton() override;

    // Takes the profile (not owned), updates and follows its lives.
    void setup(Member* member);
    void cleanup() override;
    void dispose() override;
    void setW(float value) override;

    void update();

    Member* member() const { return m_member; }
    lib::Text* balls() const { return m_balls; }
    lib::Timer& timer() { return *m_timer; }
    unsigned shownValue() const { return _value; }
    bool popping() const { return static_cast<bool>(_anim); }

protected:
    unsigned _value = 0;
    std::shared_ptr<platform::Tween> _anim;

private:
    void killTweens();
    void placeBalls();

    Member* m_member = nullptr;
    lib::Text* m_balls = nullptr;  // child
    std::unique_ptr<lib::Timer> m_timer;
    std::shared_ptr<platform::Tween> m_shrink;
    platform::SignalConnection m_livesConnection = 0;
};

}
