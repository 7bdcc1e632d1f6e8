#pragma once
#include <functional>
#include <memory>

#include "game/view/ui/worldcup/v_world_cup_match_ranking_dialog.hpp"

namespace game {

struct WorldCupLevel;

// Before a World Cup level: "Level <n>", the running player picture, the two flags either
// side of the match text (stage, then minute) and the play button (500 x 80) that calls
// playFn; the friends' scores on the level below. Its play() has nothing to animate.
class VWorldCupMatchBeginDialog : public VWorldCupMatchRankingDialog {
public:
    struct Setup {
        std::shared_ptr<WorldCupLevel> level;
        std::function<void()> inviteFn;
        std::function<void()> playFn;
    };

    void init() override;
    void setup(Setup data);
    void cleanup() override;
    void resize(float width, float height) override;

    lib::Button* start() const { return m_start; }
    lib::Text* match() const { return m_match; }
    lib::Image* flagL() const { return m_flagL; }
    lib::Image* flagR() const { return m_flagR; }

private:
    Setup m_setup;
    lib::Button* m_start = nullptr;  // children
    lib::Text* m_match = nullptr;
    lib::Image* m_flagL = nullptr;
    lib::Image* m_flagR = nullptr;
};

}
