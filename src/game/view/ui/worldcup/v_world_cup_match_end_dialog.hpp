#pragma once
#include <array>
#include <functional>
#include <memory>

#include "game/model/level/level_score.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_ranking_dialog.hpp"
#include "platform/tween/tween_target.hpp"

namespace lib {
class IconLabel;
}

namespace game {

struct WorldCupLevel;

// After a World Cup level. A win shows the goal over the happy player, three grey star
// backdrops with `stars` gold stars, the score and tokens counted up, then the level bonus
// flying into the tokens; a defeat shows the sad player, "wc.lost" and only the replay
// button. play() builds the animation anew each time (starting 0.5 s later):
//
//   0     player 0 -> 1 (0.4 s)        0.7  stars one by one (0.3 s each) | counters (1 s)
//   0.4   goal 3 -> 1, opaque (0.3 s)  1.7  bonus 0 -> 1 (0.4 s)
//                                      2.8  bonus down into the row, 1 -> 0 (0.4 s): tokens + bonus
class VWorldCupMatchEndDialog : public VWorldCupMatchRankingDialog {
public:
    struct Setup {
        std::shared_ptr<WorldCupLevel> level;
        LevelScore levelScore;
        bool replaying = false;
        std::function<void()> inviteFn, continueFn, replayFn;
    };

    void init() override;
    void setup(Setup data);
    void cleanup() override;
    void resize(float width, float height) override;
    std::shared_ptr<platform::Timeline> play() override;

    const std::array<lib::Image*, 6>& starImages() const { return m_stars; }
    lib::Image* goal() const { return m_goal; }
    lib::Text* failure() const { return m_failure; }
    lib::Container* rewards() const { return m_rewards; }
    lib::IconLabel* tokens() const { return m_tokens; }
    lib::IconLabel* score() const { return m_score; }
    lib::IconLabel* tokensBonus() const { return m_tokensBonus; }
    lib::Button* replay() const { return m_replay; }
    lib::Button* next() const { return m_next; }
    const std::shared_ptr<platform::Timeline>& timeline() const { return m_timeline; }

protected:
    void killAnimations() override;

private:
    // The counters' elapsed fraction, tweened from 0 to 1 in step 4.
    struct Counter : platform::TweenTarget {
        double f = 0;
        std::optional<double> tweenProperty(std::string_view name) const override {
            return name == "f" ? std::optional<double>(f) : std::nullopt;
        }
        bool setTweenProperty(std::string_view name, double value) override {
            if (name != "f") return false;
            f = value;
            return true;
        }
    };
    void showCounts(double f);
    void centerRewards();

    Setup m_setup;
    Counter m_counter;
    std::shared_ptr<platform::Timeline> m_timeline;
    std::array<lib::Image*, 6> m_stars{};  // children
    lib::Image* m_goal = nullptr;
    lib::Text* m_failure = nullptr;
    lib::Container* m_rewards = nullptr;
    lib::IconLabel* m_tokens = nullptr;
    lib::IconLabel* m_score = nullptr;
    lib::IconLabel* m_tokensBonus = nullptr;
    lib::Button* m_replay = nullptr;
    lib::Button* m_next = nullptr;
};

}
