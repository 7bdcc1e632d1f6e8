#pragma once
#include "game/view/ui/v_friend_score_row.hpp"

namespace game {

// A row of the friends' arcade high scores: the score as it stands (0 shows "0") beside the
// score icon, on the arcade rows' skin.
class VArcadeScoreItem : public VFriendScoreRow {
public:
    VArcadeScoreItem();

protected:
    std::string scoreText(const lib::FacebookRankingItem& entry) const override;
};

}
