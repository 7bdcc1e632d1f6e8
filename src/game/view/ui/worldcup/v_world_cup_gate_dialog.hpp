#pragma once
#include <functional>
#include <memory>

#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"

namespace game {

class WorldCupEpisode;

// The gate of a locked World Cup episode: its icon, the unlock text and three big buttons in
// a column 20 apart: pay premium currency (config items.episode), pay the episode's token
// price, or ask friends. The screen flow opens it for the highlighted gate only; an episode
// that is already open sells nothing here either (its buttons call nothing). Made once by
// the theme's dialog factory (init), set up before each showing.
class VWorldCupGateDialog : public lib::VMiniGameDialog {
public:
    struct Setup {
        std::shared_ptr<WorldCupEpisode> episode;
        std::function<void()> inviteFn, buyBucksFn, buyTokensFn;
    };

    void init() override;
    void setup(Setup data);
    void cleanup() override;
    void resize(float width, float height) override;

    lib::Button* bucksButton() const { return m_bucks; }
    lib::Button* tokensButton() const { return m_tokens; }
    lib::Button* askButton() const { return m_ask; }

private:
    bool locked() const;

    Setup m_setup;
    lib::Image* m_gate = nullptr;  // children
    lib::Text* m_text = nullptr;
    lib::Button* m_bucks = nullptr;
    lib::Button* m_tokens = nullptr;
    lib::Button* m_ask = nullptr;
};

}
