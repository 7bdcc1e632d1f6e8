/*
 * Draws either a match or a gate in the same reusable row. The constructor creates the parts for
 * both kinds and fetches the four skins once; setData then shows the parts that fit the entry,
 * fills them and picks the skin. Because a row moves between entries of different kinds, setData
 * sets the visibility of both groups each time. place() does the layout and runs after new data
 * and after a change of width or height, as it depends on the size and on whether the price is
 * visible.
 */
#include "game/view/ui/worldcup/v_world_cup_item.hpp"

#include <algorithm>

#include "game/model/worldcup/world_cup_episode.hpp"
#include "game/model/worldcup/world_cup_item.hpp"
#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/widgets/controls/button_backgrounds.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"

namespace game {
namespace {

constexpr float kFlagSide = 80;
constexpr float kStarsW = 110;
// The middle of the badge the row's skin draws at its left end.
constexpr float kBadgeCentreX = 60;

// The skin a settings' prototype shows in `state` (a three-slice skin; none for another kind).
std::shared_ptr<const lib::Scale3Textures> skinOf(const lib::ButtonSettings& settings, const char* state) {
    if (!settings.background) return nullptr;
    // Setting the state changes the background, so it is done on a copy and the theme's prototype
    // stays as it was.
    auto copy = settings.background->clone();
    auto* sliced = dynamic_cast<lib::ButtonBackgroundScale3Image*>(copy.get());
    if (!sliced) return nullptr;
    sliced->setState(state);
    return sliced->textures();
}

}

VWorldCupItem::VWorldCupItem() : lib::Button(look::theme().context().fonts) {
    Theme& theme = look::theme();
    const auto& plain = theme.worldCupItemButtonSettings;
    // The skins are looked up once per row, so changing the highlight while scrolling needs no
    // further clones.
    m_up = skinOf(plain, STATE_UP);
    m_down = skinOf(plain, STATE_DOWN);
    m_highUp = skinOf(theme.worldCupItemHighLightButtonSettings, STATE_UP);
    m_highDown = skinOf(theme.worldCupItemHighLightButtonSettings, STATE_DOWN);
    if (plain.background) addBackground(plain.background->clone());

    // The pictures given here merely fill the row until setData brings the entry's own stars and
    // flags.
    m_stars = addChild(look::image(ui_assets::worldCupStars(0)));
    m_level = addChild(theme.createTextGrey());
    m_level->setWidth(kStarsW);
    m_flagLeft = addChild(look::image(ui_assets::flag("br"), ui_assets::kAtlasFlags));
    m_flagRight = addChild(look::image(ui_assets::flag("br"), ui_assets::kAtlasFlags));
    for (lib::Image* flag : {m_flagLeft, m_flagRight}) {
        flag->setWidth(kFlagSide);
        flag->setHeight(kFlagSide);
    }
    m_title = addChild(theme.createTextGrey());
    m_title->setHeight(80);
    m_episodeTitle = addChild(theme.createTextChromeBig());
    m_episodeTitle->setVisible(false);
    m_gateKey = addChild(look::image(ui_assets::kFbRequestKey));
    m_gateKey->setVisible(false);
    m_gatePrice = addChild(theme.createIconLabelChrome("tokens"));
    m_gatePrice->setVisible(false);
}

void VWorldCupItem::setSkin(bool highlighted) {
    m_highlighted = highlighted;
    auto* skin = dynamic_cast<lib::ButtonBackgroundScale3Image*>(background());
    // A row without a background, or with one of another kind, keeps its look; m_highlighted is
    // still recorded.
    if (!skin) return;
    skin->setSkin(STATE_UP, highlighted ? m_highUp : m_up);
    skin->setSkin(STATE_DOWN, highlighted ? m_highDown : m_down);
    // Applied again after both slots have changed, so that the background is set from the new
    // skins in the button's present state.
    skin->setState(state());
}

void VWorldCupItem::setData(const lib::Value& value) {
    auto item = value.as<WorldCupItem>();
    // A level takes precedence: an entry with both a level and an episode is drawn as a match. A
    // missing entry is neither, which leaves the row disabled and its parts hidden.
    const bool isLevel = item && item->level;
    const bool isGate = item && !isLevel && item->episode;
    setEnabled(item && item->available);
    setSkin(item && item->highlighted);
    for (platform::DisplayObject* part :
         std::initializer_list<platform::DisplayObject*>{m_stars, m_level, m_flagLeft, m_flagRight, m_title}) {
        part->setVisible(isLevel);
    }
    m_episodeTitle->setVisible(isGate);
    m_gateKey->setVisible(isGate);
    // The test of isGate comes first and guards the access to the episode.
    m_gatePrice->setVisible(isGate && !item->episode->unlocked);
    if (isLevel) {
        const WorldCupLevel& level = *item->level;
        // Star counts above 3 are shown as 3.
        m_stars->setTexture(look::picture(ui_assets::worldCupStars(static_cast<int>(std::min(level.stars, 3u)))));
        // Ids count from 0 and the shown numbers from 1, so id 0 reads "1".
        m_level->setText(std::to_string(level.id + 1));
        m_flagLeft->setTexture(look::picture(ui_assets::flag(level.team1Id), ui_assets::kAtlasFlags));
        m_flagRight->setTexture(look::picture(ui_assets::flag(level.team2Id), ui_assets::kAtlasFlags));
        m_title->setText(look::text(ui_texts::matchTitle(static_cast<int>(level.matchType))) + "\n" +
                         std::to_string(level.matchMinutes) + "'");
    } else if (isGate) {
        m_episodeTitle->setText(look::text(ui_texts::kWorldCupYear, lib::Json{{"year", item->episode->year}}));
        m_gatePrice->setText(look::number(item->episode->tokenPrice()));
    }
    // Comes last because the layout reads the price's visibility and the sizes of the parts just
    // filled.
    place();
}

void VWorldCupItem::setW(float value) {
    // The base class stores the new size first; place() reads it back through w() and h().
    lib::Button::setW(value);
    place();
}

void VWorldCupItem::setH(float value) {
    lib::Button::setH(value);
    place();
}

void VWorldCupItem::place() {
    const float width = w(), height = h();
    // Until both dimensions are known there is nothing to lay out; the setter that supplies the
    // second one does the work.
    if (width <= 0 || height <= 0) return;
    // The 30 keeps room for the level number under the stars: in a row 140 high with stars 40
    // high, the stars start at 35 and the number at 75.
    m_stars->setPosition(20, static_cast<float>(lib::halfDown(height - m_stars->height() - 30)));
    m_level->setPosition(20, m_stars->y() + m_stars->height());
    const float left = 20 + kStarsW + 10;
    m_flagLeft->setPosition(left, static_cast<float>(lib::halfDown(height - kFlagSide)));
    m_flagRight->setPosition(width - 20 - kFlagSide, m_flagLeft->y());
    const float titleL = left + kFlagSide + 10;
    // The title takes what lies between the flags, with 10 free on both sides. In a row 600 wide
    // the left flag starts at 140, the title at 230 and the right flag at 500, so the title is 260
    // wide.
    m_title->setWidth(std::max(0.0f, m_flagRight->x() - 10 - titleL));
    m_title->setPosition(titleL, static_cast<float>(lib::halfDown(height - m_title->height())));
    // A gate: the key fills the skin's badge at the left; the year and, under it, the price
    // are centred in the rest of the row.
    m_gateKey->setPosition(kBadgeCentreX - static_cast<float>(lib::halfDown(m_gateKey->width())),
                           static_cast<float>(lib::halfDown(height - m_gateKey->height())));
    const float restL = 20 + kStarsW, restW = std::max(0.0f, width - restL - 20);
    // A hidden price takes no height, so the year of an open gate is centred alone. In a row 140
    // high with a title of 60, a price of 40 puts the title at 20 and the price at 80; without the
    // price the title moves to 40.
    const float priceH = m_gatePrice->visible() ? m_gatePrice->h() : 0;
    const float titleY = static_cast<float>(lib::halfDown(height - m_episodeTitle->height() - priceH));
    m_episodeTitle->setWidth(restW);
    m_episodeTitle->setPosition(restL, titleY);
    m_gatePrice->setPosition(restL + static_cast<float>(lib::halfDown(restW - m_gatePrice->w())),
                             titleY + m_episodeTitle->height());
}

}
