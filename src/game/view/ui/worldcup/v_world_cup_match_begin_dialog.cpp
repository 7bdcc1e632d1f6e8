/*
 * Presents the level about to be played and hands the player's decision to the play callback.
 * init() builds the children with placeholder pictures, setup() stores the data and fills in the
 * level's texts and flags, and resize() works upward from the bottom: button, flag row, then the
 * picture in the space left over. The button looks into m_setup when it is clicked, so a new
 * setup() or a cleanup() changes its effect without rewiring.
 */
#include "game/view/ui/worldcup/v_world_cup_match_begin_dialog.hpp"

#include "game/model/worldcup/world_cup_level.hpp"
#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"

namespace game {
namespace {
constexpr float kFlagSide = 100;
}

void VWorldCupMatchBeginDialog::init() {
    VWorldCupMatchRankingDialog::init();
    Theme& theme = look::theme();
    addImage(look::picture(ui_assets::kPlayerRun, ui_assets::kAtlasDialogs));
    m_flagL = addChild(look::image(ui_assets::flag("br"), ui_assets::kAtlasFlags));
    m_flagR = addChild(look::image(ui_assets::flag("br"), ui_assets::kAtlasFlags));
    for (lib::Image* flag : {m_flagL, m_flagR}) {
        flag->setWidth(kFlagSide);
        flag->setHeight(kFlagSide);
    }
    m_match = addChild(theme.createTextGrey());
    m_match->setHeight(90);
    m_start = addChild(theme.createDialogButtonMainBig(std::string(ui_texts::kPlay)));
    m_start->setW(500);
    m_start->setH(80);
    m_start->click = [this] {
        if (m_setup.playFn) m_setup.playFn();
    };
}

void VWorldCupMatchBeginDialog::setup(Setup data) {
    m_setup = std::move(data);
    setupBase(m_setup.inviteFn);
    const WorldCupLevel* level = m_setup.level.get();
    // Without a level the title, flags and match text keep their earlier content, although the
    // callbacks have already been replaced.
    if (!level) return;
    // Level ids count from zero, so id 0 is shown as level 1.
    title()->setText(look::text(ui_texts::kLevel) + " " + std::to_string(level->id + 1));
    m_flagL->setTexture(look::picture(ui_assets::flag(level->team1Id), ui_assets::kAtlasFlags));
    m_flagR->setTexture(look::picture(ui_assets::flag(level->team2Id), ui_assets::kAtlasFlags));
    m_match->setText(look::text(ui_texts::matchTitle(static_cast<int>(level->matchType))) + "\n" +
                     std::to_string(level->matchMinutes) + "'");
}

void VWorldCupMatchBeginDialog::cleanup() {
    m_setup = Setup();
    VWorldCupMatchRankingDialog::cleanup();
}

void VWorldCupMatchBeginDialog::resize(float width, float height) {
    VWorldCupMatchRankingDialog::resize(width, height);
    // m_start is the last child init() creates, so this one test covers the flags and the match
    // text too.
    if (!m_start) return;
    const float centre = static_cast<float>(lib::halfDown(width));
    m_start->setPosition(centre - static_cast<float>(lib::halfDown(m_start->w())), innerB() - m_start->h());
    const float rowY = m_start->y() - 20 - kFlagSide;
    m_flagL->setPosition(innerL() + 10, rowY);
    m_flagR->setPosition(innerL() + innerW() - 10 - kFlagSide, rowY);
    // The text fills the gap between the flags with 10 to spare on each side: an inner width of
    // 600 puts the flags 480 apart and leaves 480 - 100 - 20 = 360. A very narrow dialog gives 0
    // instead of a negative width.
    m_match->setWidth(std::max(0.0f, m_flagR->x() - m_flagL->x() - kFlagSide - 20));
    m_match->setPosition(m_flagL->x() + kFlagSide + 10,
                         rowY + static_cast<float>(lib::halfDown(kFlagSide - m_match->height())));
    if (image()) {
        const float top = innerT();
        // addImage() centres the pivot, so this point is the picture's middle, halfway between the
        // inner top and 10 above the flags.
        image()->setPosition(centre, top + static_cast<float>(lib::halfDown(rowY - 10 - top)));
    }
}

}
