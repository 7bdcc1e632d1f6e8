/*
 * Supplies the match dialogs with their picture, the carousel of friends' scores and the handling
 * of invitations. A subclass calls setupBase() from its own setup(), which stops old animations
 * and fills the carousel with empty entries; setupRanking() can then replace them with real ones.
 * innerB() and resize() share the same arithmetic for the button row, so a change to one must be
 * matched in the other.
 */
#include "game/view/ui/worldcup/v_world_cup_match_ranking_dialog.hpp"

#include "game/view/theme.hpp"
#include "game/view/ui/ui_look.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_ranking_item_renderer.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/display/image.hpp"

namespace game {
namespace {
constexpr unsigned kTileW = 120;
constexpr unsigned kTileGap = 10;
constexpr float kCarouselH = 140;
}

VWorldCupMatchRankingDialog::~VWorldCupMatchRankingDialog() = default;

void VWorldCupMatchRankingDialog::init() {
    lib::VMiniGameDialog::init();
    Theme& theme = look::theme();
    m_ranking = addChild(std::make_unique<lib::InfiniteCarousel>(
        *theme.context().tweens,
        [] {
            auto tile = look::theme().createFacebookRankingItemRenderer();
            tile->format = [](double n) { return look::number(n); };
            return tile;
        },
        kTileW, kTileGap));
    m_change = platform::ScopedConnection(m_ranking->signalChange, m_ranking->signalChange.add([this] {
        // Clearing the selection leaves a negative index, which must not count as a tap on a tile.
        if (m_ranking->selectedIndex() >= 0 && m_inviteFn) m_inviteFn();
    }));
}

lib::Image* VWorldCupMatchRankingDialog::addImage(std::shared_ptr<const platform::Texture> texture) {
    if (m_image) {
        m_image->setTexture(std::move(texture));
        // The new texture may differ in size, so the image is resized before its pivot is centred
        // again below.
        m_image->readjustSize();
    } else {
        // Inserted at index 1 instead of appended, so the picture keeps a low place among the
        // children whenever it is first added.
        m_image = addChildAt(std::make_unique<lib::Image>(std::move(texture)), 1);
    }
    m_image->centerPivot();
    return m_image;
}

void VWorldCupMatchRankingDialog::setupBase(std::function<void()> inviteFn) {
    // Tweens from the previous showing would otherwise go on changing widgets that are being set
    // up again.
    killAnimations();
    m_inviteFn = std::move(inviteFn);
    setupRanking(std::make_shared<lib::FacebookRankingList>());
    signalHide.add([this] { killAnimations(); });
}

void VWorldCupMatchRankingDialog::cleanup() {
    killAnimations();
    m_inviteFn = nullptr;
    lib::VMiniGameDialog::cleanup();
}

void VWorldCupMatchRankingDialog::setupRanking(const std::shared_ptr<lib::FacebookRankingList>& ranking) {
    std::vector<lib::Value> entries;
    if (ranking) {
        while (ranking->size() < kMinEntries) ranking->push_back(nullptr);
        // A missing entry is passed on as a null value, so the padding still takes up a tile.
        for (const auto& entry : *ranking) entries.push_back(entry ? lib::Value::object(entry) : lib::Value(nullptr));
    }
    m_ranking->setItems(std::move(entries));  // also clears the selection
}

// The carousel takes the bottom edge; the button row stands just above it.
float VWorldCupMatchRankingDialog::innerB() const {
    const float p = static_cast<float>(padding);
    // With height 800, padding 20 and a button row of 80, the row starts at 540. The content then
    // ends at 520 with buttons, or at 620 without them, which is 20 above the carousel's top at
    // 640.
    const float rowTop = h() - p - kCarouselH - p - buttonRowHeight();
    return hasButtons() ? rowTop - p : rowTop + buttonRowHeight();
}

void VWorldCupMatchRankingDialog::resize(float width, float height) {
    lib::VMiniGameDialog::resize(width, height);
    if (!m_ranking) return;
    m_ranking->setPosition(innerL(), height - static_cast<float>(padding) - kCarouselH);
    m_ranking->resize(innerW(), kCarouselH);
    // Gives the same y as rowTop in innerB().
    if (hasButtons()) buttons()->setY(height - 2 * static_cast<float>(padding) - kCarouselH - buttonRowHeight());
}

}
