/*
 * Gives the shared friend row a list skin and a level label; the entry's score is a zero-based
 * level, so 4 is shown as level 5.
 */
#include "game/view/ui/worldcup/v_world_cup_ranking_item.hpp"

#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/minigames/model/facebook_ranking.hpp"

namespace game {

VWorldCupRankingItem::VWorldCupRankingItem() : VFriendScoreRow(look::theme().listItemButtonSettings, {}) {}

std::string VWorldCupRankingItem::scoreText(const lib::FacebookRankingItem& entry) const {
    return look::text(ui_texts::kLevel) + " " + look::number(entry.score + 1);
}

}
