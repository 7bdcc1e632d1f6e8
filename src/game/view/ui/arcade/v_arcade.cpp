/*
 * Builds the arcade result screen once and refills it for each run. The constructor creates the
 * children and the row click handler, setup() stores the callbacks and figures, and setupRanking()
 * replaces the rows whenever friends arrive. resize() stacks the parts from top to bottom. The
 * reward row is placed by placeResult(), which runs from both setup() and resize() because it
 * depends on the score's text as well as on the row's width.
 */
#include "game/view/ui/arcade/v_arcade.hpp"

#include <algorithm>

#include "game/view/theme.hpp"
#include "game/view/ui/arcade/v_arcade_score_item.hpp"
#include "game/view/ui/main/v_tab_button.hpp"
#include "game/view/ui/ui_look.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"

namespace game {
namespace {

constexpr float kMargin = 10;
constexpr float kSideMargin = 20;
constexpr float kResultH = 70;
constexpr float kTitleH = 80;
constexpr unsigned kRowH = 100;
// Used for the label's width in the constructor and again for its position in placeResult(), so
// the two always agree.
constexpr float kTokensW = 120;
constexpr float kLabelGap = 20;

}

VArcade::VArcade() {
    Theme& theme = look::theme();
    m_back = addChild(std::make_unique<VBackButton>(theme));
    m_play = addChild(theme.createButtonMain(std::string(ui_texts::kPlayAgain)));
    // The play button takes its height from the back button, so the two match in the top row and
    // resize() can measure that row by the back button alone.
    m_play->setH(m_back->h());
    m_result = addChild(std::make_unique<lib::Container>());
    m_resultTitle = m_result->addChild(theme.createTitleChrome());
    m_resultTitle->setText(look::text(ui_texts::kReward) + ":");
    m_resultTokens = m_result->addChild(theme.createIconLabelChrome("tokens"));
    // A fixed 120 wide, so the score keeps its place whatever the tokens' digits.
    if (m_resultTokens->label()) m_resultTokens->label()->setAutoSizeH(false);
    m_resultTokens->setW(kTokensW);
    m_resultScore = m_result->addChild(theme.createIconLabelChrome("score"));
    m_title = addChild(theme.createTextChromeBig());
    m_title->setText(look::text(ui_texts::kFriendRanking));
    m_list = addChild(std::make_unique<lib::InfiniteList>(
        *theme.context().tweens, [] { return std::make_unique<VArcadeScoreItem>(); }, kRowH, 0));
    m_clickConnection = platform::ScopedConnection(m_list->signalClick, m_list->signalClick.add([this] {
        // The callback is looked up at the moment of the click, so this one connection serves
        // every setup() and does nothing after cleanup() has emptied it.
        if (m_setup.inviteFn) m_setup.inviteFn();
    }));
}

VArcade::~VArcade() = default;

// The callbacks must be stored before the figures are read, since levelScore is taken from m_setup
// after the move. The buttons too read m_setup when clicked, not a copy of the function.
void VArcade::setup(Setup data) {
    m_setup = std::move(data);
    m_back->click = [this] {
        if (m_setup.backFn) m_setup.backFn();
    };
    m_play->click = [this] {
        if (m_setup.playFn) m_setup.playFn();
    };
    const LevelScore& s = m_setup.levelScore;
    m_result->setVisible(s.score > 0);
    // Widened before adding: two large counts must not wrap round 32 bits.
    m_resultTokens->setText(look::number(static_cast<double>(s.tokens) + static_cast<double>(s.endBonusTokens)));
    m_resultScore->setText(look::number(s.score));
    // The new digits can change the score's width, and no resize() need follow a setup, so the row
    // is placed again here.
    placeResult();
    setupRanking(std::make_shared<lib::FacebookRankingList>());
}

// A null ranking empties the list, while an empty one gives four invitation rows. With 2 friends,
// 2 nulls are added; with 6, none. The padding goes into the caller's own list, so its size is no
// longer the number of friends.
void VArcade::setupRanking(const std::shared_ptr<lib::FacebookRankingList>& ranking) {
    std::vector<lib::Value> entries;
    if (ranking) {
        while (ranking->size() < kMinRows) ranking->push_back(nullptr);
        for (const auto& entry : *ranking) entries.push_back(entry ? lib::Value::object(entry) : lib::Value(nullptr));
    }
    m_list->setItems(std::move(entries));
}

// Dropping the setup and both click handlers releases whatever the callbacks had captured. The
// child widgets stay referenced until the base class takes over at the end.
void VArcade::cleanup() {
    m_setup = Setup();
    if (m_back) m_back->click = nullptr;
    if (m_play) m_play->click = nullptr;
    lib::Container::cleanup();
}

// Each part starts where the last one ended. On 640 by 960 with a back button of 80 by 80, play is
// at x 100 and 530 wide, the result row starts at y 100, the title band at 170 and the list at 250
// with a height of 700. Sizes are held at 0 or more for a very small screen.
void VArcade::resize(float width, float height) {
    lib::Container::resize(width, height);
    m_back->setPosition(kMargin, kMargin);
    const float playX = kMargin + m_back->w() + kMargin;
    m_play->setW(std::max(0.0f, width - playX - kMargin));
    m_play->setPosition(playX, kMargin);
    float y = kMargin + m_back->h() + kMargin;
    m_result->setPosition(kSideMargin, y);
    m_result->resize(std::max(0.0f, width - 2 * kSideMargin), kResultH);
    placeResult();
    y += kResultH;
    m_title->setWidth(width);
    m_title->setPosition(0, y + static_cast<float>(lib::halfDown(kTitleH - m_title->height())));
    y += kTitleH;
    m_list->setPosition(kSideMargin, y);
    m_list->resize(std::max(0.0f, width - 2 * kSideMargin), std::max(0.0f, height - y - kMargin));
}

// The title against the left edge; the score against the right edge, the tokens 20 before it.
void VArcade::placeResult() {
    const float rowW = m_result->w(), rowH = m_result->h();
    m_resultTitle->setPosition(0, static_cast<float>(lib::halfDown(rowH - m_resultTitle->height())));
    // The score goes first because the tokens are placed from its x. In a row 600 wide a score 150
    // wide lands at 450, and the tokens at 450 - 20 - 120 = 310.
    m_resultScore->setPosition(rowW - m_resultScore->w(), static_cast<float>(lib::halfDown(rowH - m_resultScore->h())));
    m_resultTokens->setPosition(m_resultScore->x() - kLabelGap - kTokensW,
                                static_cast<float>(lib::halfDown(rowH - m_resultTokens->h())));
}

}
