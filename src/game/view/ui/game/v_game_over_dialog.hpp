#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"
#include "platform/signals/signal.hpp"

namespace lib {
class IconLabel;
class Member;
class ProgressBar;
class Timer;
}

namespace game {

class VPurchaseButton;

// The continue offer after the runner falls: a countdown bar, the player's premium balance
// (a "bucks" counter that opens the premium shop), a button to continue for premium currency
// (config items.continueRun) and one to continue after a rewarded video. The screen flow
// fetches the cached dialog for every offer, sets it up and decides what the buttons do; it
// also reports the video search (setVideoState).
// The countdown counts while its label is on the stage and stops at the first tap on any of
// the three buttons until the next setup; at 0 it shows ":(" and the premium continue is off.
// One balance listener on the account per offer, dropped by cleanup and the destructor.
class VGameOverDialog : public lib::VMiniGameDialog {
public:
    static constexpr float kPlayOnH = 120;
    static constexpr float kPlayOnVideoH = 70;
    static constexpr const char* kTimeOverText = ":(";
    static constexpr const char* kSearchingVideo = " (Searching video...)";

    struct Setup {
        double time = 0;                      // the countdown's length, ms
        lib::Member* portalMember = nullptr;  // not owned: the account, source of the balance
        std::function<void()> timeOverFn, continueFn, continueVideoFn, premiumFn;
    };
    VGameOverDialog();
    ~VGameOverDialog() override;

    void init() override;
    void setup(Setup data);
    void cleanup() override;
    void resize(float width, float height) override;

    // The video button's label and whether it can be tapped (the result of a video search).
    void setVideoState(std::string label, bool enabled);

    lib::Button* playOn() const { return m_playOn; }
    lib::Button* playOnVideo() const { return m_playOnVideo; }
    lib::ProgressBar* progress() const { return m_progress; }
    VPurchaseButton* premium() const { return m_premium; }
    lib::Timer* timer() const { return m_timer.get(); }
    lib::IconLabel* priceTag() const { return m_iconLabel; }
    lib::Member* portalMember() const { return m_setup.portalMember; }

protected:
    void onPremium();
    void onContinue();
    void onContinueVideo();
    // Two-digit seconds, then "." and three digits of milliseconds when there are any.
    std::string timerFormat(double time) const;
    void timeOver();
    void timeUpdate();
    void infoChanged();

private:
    void disconnect();

    Setup m_setup;
    lib::Button* m_playOn = nullptr;  // children
    lib::Button* m_playOnVideo = nullptr;
    lib::ProgressBar* m_progress = nullptr;
    VPurchaseButton* m_premium = nullptr;
    lib::IconLabel* m_iconLabel = nullptr;  // the tag of m_playOn
    std::unique_ptr<lib::Timer> m_timer;
    // The account whose balance m_infoConnection follows (may differ from a later setup's).
    lib::Member* m_listened = nullptr;
    platform::SignalConnection m_infoConnection = 0;
};

}
