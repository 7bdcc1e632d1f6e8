#pragma once
#include "game/view/ui/v_friend_score_row.hpp"

namespace game {

// A row of the friends' ranking by level reached: "Level <score + 1>" at the right, no icon, on
// the list rows' skin.
class VWorldCupRankingItem : public VFriendScoreRow {
public:
    VWorldCupRankingItem();

protected:
    std::string scoreText(const lib::FacebookRankingItem& entry) const override;
};

}
