#pragma once
#include <array>
#include <functional>
#include <memory>

#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"

namespace lib {
class InfiniteList;
}

namespace game {

// The friends' ranking by level reached: three big stars along the top edge (the middle one
// 40 higher), the chrome title "arcade.friendRanking" and the list of rows 100 high. The list
// is padded with empty (invite) entries up to six; a tap on any row asks friends (inviteFn).
// A setup keeps the entries of the last setupRanking.
class VWorldCupRankingDialog : public lib::VMiniGameDialog {
public:
    static constexpr std::size_t kMinRows = 6;
    struct Setup {
        std::function<void()> inviteFn;
    };

    void init() override;
    void setup(Setup data);
    void cleanup() override;
    void resize(float width, float height) override;
    // Appends null entries to `ranking` itself until it holds kMinRows, then shows it.
    void setupRanking(const std::shared_ptr<lib::FacebookRankingList>& ranking);

    const std::array<lib::Image*, 3>& starImages() const { return m_stars; }
    lib::InfiniteList* ranking() const { return m_ranking; }

private:
    Setup m_setup;
    std::array<lib::Image*, 3> m_stars{};  // children
    lib::Text* m_heading = nullptr;
    lib::InfiniteList* m_ranking = nullptr;
    platform::ScopedConnection m_click;
};

}
