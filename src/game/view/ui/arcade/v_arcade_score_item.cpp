/*
 * Gives the shared friend row its arcade skin, icon and score text; the skin is read from the
 * theme, so Theme::init() must come first.
 */
#include "game/view/ui/arcade/v_arcade_score_item.hpp"

#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_assets.hpp"
#include "lib/minigames/model/facebook_ranking.hpp"

namespace game {

VArcadeScoreItem::VArcadeScoreItem()
    : VFriendScoreRow(look::theme().arcadeScoreItemButtonSettings, ui_assets::kIconScore) {}

std::string VArcadeScoreItem::scoreText(const lib::FacebookRankingItem& entry) const {
    return look::number(entry.score);
}

}
