#pragma once
#include <array>
#include <functional>
#include <memory>

#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"

namespace game {

class VFriend;
class WorldCupEpisode;

// The friends who help open an episode: three slots in a row, 10 apart, holding friend1 to
// friend3 of the episode, then the big ask button. A tap on the button or on any slot, filled
// or empty, asks friends (inviteFn).
class VWorldCupGateFriendsDialog : public lib::VMiniGameDialog {
public:
    struct Setup {
        std::shared_ptr<WorldCupEpisode> episode;
        std::function<void()> inviteFn;
    };

    void init() override;
    void setup(Setup data);
    void cleanup() override;
    void resize(float width, float height) override;

    const std::array<VFriend*, 3>& friends() const { return m_friends; }
    lib::Button* askButton() const { return m_ask; }

private:
    void invite();

    Setup m_setup;
    lib::Text* m_text = nullptr;  // children
    lib::Container* m_friendList = nullptr;
    std::array<VFriend*, 3> m_friends{};
    lib::Button* m_ask = nullptr;
};

}
