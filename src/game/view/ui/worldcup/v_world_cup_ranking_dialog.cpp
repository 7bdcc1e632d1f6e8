/*
 * Lists friends by the level they have reached, beneath a row of stars. setup() takes only the
 * invite callback, while the rows arrive separately through setupRanking(), so the two can be
 * called in either order. resize() works from the top down: stars, heading, then the list in the
 * height that remains.
 */
#include "game/view/ui/worldcup/v_world_cup_ranking_dialog.hpp"

#include <algorithm>

#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui/worldcup/v_world_cup_ranking_item.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"

namespace game {
namespace {
constexpr float kStarSpacing = 150;
constexpr float kMiddleLift = 40;
constexpr unsigned kRowH = 100;
}

void VWorldCupRankingDialog::init() {
    lib::VMiniGameDialog::init();
    Theme& theme = look::theme();
    // The dialog's own title is hidden because m_heading, placed below the stars, does its job.
    title()->setVisible(false);
    for (int i = 0; i < 3; ++i) {
        m_stars[static_cast<std::size_t>(i)] =
            addChild(look::image(ui_assets::starBig(i + 1), ui_assets::kAtlasDialogs));
        m_stars[static_cast<std::size_t>(i)]->centerPivot();
    }
    m_heading = addChild(theme.createTextChromeBig());
    m_heading->setText(look::text(ui_texts::kFriendRanking));
    m_ranking = addChild(std::make_unique<lib::InfiniteList>(
        *theme.context().tweens, [] { return std::make_unique<VWorldCupRankingItem>(); }, kRowH, 0));
    m_click = platform::ScopedConnection(m_ranking->signalClick, m_ranking->signalClick.add([this] {
        // The callback is looked up at the time of the click, so the connection made here serves
        // every later setup(). Which row was clicked makes no difference.
        if (m_setup.inviteFn) m_setup.inviteFn();
    }));
}

void VWorldCupRankingDialog::setup(Setup data) { m_setup = std::move(data); }

void VWorldCupRankingDialog::cleanup() {
    m_setup = Setup();
    lib::VMiniGameDialog::cleanup();
}

void VWorldCupRankingDialog::setupRanking(const std::shared_ptr<lib::FacebookRankingList>& ranking) {
    std::vector<lib::Value> entries;
    // A null ranking empties the list altogether; an empty one still becomes six null rows.
    if (ranking) {
        while (ranking->size() < kMinRows) ranking->push_back(nullptr);
        for (const auto& entry : *ranking) entries.push_back(entry ? lib::Value::object(entry) : lib::Value(nullptr));
    }
    m_ranking->setItems(std::move(entries));
}

void VWorldCupRankingDialog::resize(float width, float height) {
    lib::VMiniGameDialog::resize(width, height);
    if (!m_ranking) return;
    // The stars stand along the top edge inside the frame: the middle one `padding` below it,
    // the outer two 40 lower; the heading and the list follow under the lowest.
    const float centre = static_cast<float>(lib::halfDown(width));
    const float p = static_cast<float>(padding);
    float starsBottom = p;
    for (int i = 0; i < 3; ++i) {
        lib::Image* star = m_stars[static_cast<std::size_t>(i)];
        // Added to y, this lowers the outer stars, which is what makes the middle one stand
        // higher.
        const float lift = i == 1 ? 0.0f : kMiddleLift;
        star->setPosition(centre + static_cast<float>(i - 1) * kStarSpacing,
                          p + lift + static_cast<float>(lib::halfDown(star->height())));
        // Tracks the lowest star edge, since the pictures may differ in height. With padding 20
        // and stars 120 high, the middle one ends at 140 and the outer ones at 180, so the heading
        // starts at 190.
        starsBottom = std::max(starsBottom, p + lift + star->height());
    }
    m_heading->setWidth(width);
    m_heading->setPosition(0, starsBottom + 10);
    const float top = m_heading->y() + m_heading->height() + 10;
    m_ranking->setPosition(innerL(), top);
    // The list takes the height left above the bottom padding, or 0 when the heading already
    // reaches past it.
    m_ranking->resize(innerW(), std::max(0.0f, height - padding - top));
}

}
