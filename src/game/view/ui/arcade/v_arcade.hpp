#pragma once
#include <functional>
#include <memory>

#include "game/model/level/level_score.hpp"
#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/widgets/containers/container.hpp"
#include "platform/signals/signal.hpp"

namespace lib {
class Button;
class IconLabel;
class InfiniteList;
class Text;
}

namespace game {

// The screen after an arcade run: the back button with the play-again button beside it, the
// run's reward (tokens with the end bonus, and the score; the row is hidden for a score of 0),
// the title "arcade.friendRanking" and the friends' high scores in rows VArcadeScoreItem
// (100 high, no gap). Any tap on a row, filled or not, asks friends (inviteFn). Made once by
// the screen flow and set up after each run; a setup shows four invitation rows until the
// ranking arrives through setupRanking.
class VArcade : public lib::Container {
public:
    static constexpr std::size_t kMinRows = 4;
    struct Setup {
        std::function<void()> backFn;
        std::function<void()> playFn;
        LevelScore levelScore;
        std::function<void()> inviteFn;
    };

    VArcade();
    ~VArcade() override;

    void setup(Setup data);
    // Appends null entries to `ranking` itself until it holds kMinRows, then shows it.
    void setupRanking(const std::shared_ptr<lib::FacebookRankingList>& ranking);
    void cleanup() override;
    void resize(float width, float height) override;

    lib::Button* back() const { return m_back; }
    lib::Button* play() const { return m_play; }
    lib::Container* result() const { return m_result; }
    lib::Text* resultTitle() const { return m_resultTitle; }
    lib::IconLabel* resultTokens() const { return m_resultTokens; }
    lib::IconLabel* resultScore() const { return m_resultScore; }
    lib::Text* title() const { return m_title; }
    lib::InfiniteList* list() const { return m_list; }
    const Setup& current() const { return m_setup; }

private:
    void placeResult();

    Setup m_setup;
    // Children, owned by the display tree.
    lib::Button* m_back = nullptr;
    lib::Button* m_play = nullptr;
    lib::Container* m_result = nullptr;
    lib::Text* m_resultTitle = nullptr;
    lib::IconLabel* m_resultTokens = nullptr;
    lib::IconLabel* m_resultScore = nullptr;
    lib::Text* m_title = nullptr;
    lib::InfiniteList* m_list = nullptr;
    platform::ScopedConnection m_clickConnection;
};

}
