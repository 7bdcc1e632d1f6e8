#pragma once
#include <functional>
#include <memory>

#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"

namespace platform {
class Timeline;
}
namespace lib {
class FacebookFriend;
class VMiniGameFacebookPicture;
}

namespace game {

// Shown when the player's new score has passed a friend's: the "player_beat" picture with the
// player's picture (winner) at its upper left and the beaten friend's (loser) at its right,
// the message naming the loser and the share button. Made once through the dialog cache (600 x
// 700), set up and animated at each showing. play() builds the animation anew:
//
//   play  +1.0 s  winner 3 -> 1 and transparent -> opaque (0.4 s, back out)
//         +1.9 s  loser turns about its top-left corner, 0 -> pi/3 (1 s, elastic out)
//         +2.9 s  end
//
// The animation stops when the dialog is taken off the stack, at its cleanup and when it is
// destroyed.
class VFriendBeatenDialog : public lib::VMiniGameDialog {
public:
    static constexpr double kDelaySeconds = 1.0;
    static constexpr double kGrowSeconds = 0.4;
    static constexpr double kPauseSeconds = 0.5;
    static constexpr double kTurnSeconds = 1.0;
    static constexpr double kTurnRadians = 1.0471975511965976;  // pi / 3

    struct Setup {
        std::shared_ptr<const lib::FacebookFriend> winner;
        std::shared_ptr<const lib::FacebookFriend> loser;
        std::function<void()> shareFn;
    };

    ~VFriendBeatenDialog() override;

    void init() override;
    void setup(Setup data);
    void cleanup() override;
    void resize(float width, float height) override;
    std::shared_ptr<platform::Timeline> play();

    lib::VMiniGameFacebookPicture* winnerPicture() const { return m_winnerPicture; }
    lib::VMiniGameFacebookPicture* loserPicture() const { return m_loserPicture; }
    lib::Button* share() const { return m_share; }
    const std::shared_ptr<platform::Timeline>& timeline() const { return m_timeline; }

private:
    void killAnimations();
    void showEnd();

    Setup m_setup;
    std::shared_ptr<platform::Timeline> m_timeline;
    lib::VMiniGameFacebookPicture* m_winnerPicture = nullptr;  // children
    lib::VMiniGameFacebookPicture* m_loserPicture = nullptr;
    lib::Button* m_share = nullptr;
};

}
