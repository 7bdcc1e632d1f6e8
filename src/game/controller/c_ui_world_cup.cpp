// The World Cup screens: the list of matches and gates centred on the player's current step,
// the friends' ranking of the World Cup, the match-begin dialog and its play button, the gate
// dialogs, and the lives dialog that stands in for a match when the player has no lives.
#include <algorithm>
#include <memory>
#include <vector>

#include "game/controller/c_run.hpp"
#include "game/controller/c_shop.hpp"
#include "game/controller/c_ui.hpp"
#include "game/controller/c_world_cup.hpp"
#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/model/worldcup/world_cup_episode.hpp"
#include "game/model/worldcup/world_cup_item.hpp"
#include "game/model/worldcup/world_cup_level.hpp"
#include "game/services/game_social.hpp"
#include "game/services/i_tutorial.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/main/v_purchase_balls_button.hpp"
#include "game/view/ui/worldcup/v_world_cup.hpp"
#include "game/view/ui/worldcup/v_world_cup_balls_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_gate_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_gate_friends_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_begin_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_ranking_dialog.hpp"
#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/minigames/model/mini_game_ranking.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/text/timer.hpp"

namespace game {

// ---- World Cup ----

lib::Promise CUI::showWorldCup(bool center) {
    showUIMenus();
    setHeaderType(VHeader::TYPE_WORLDCUP);
    if (!main) return lib::Promise::resolvedWith();
    // Must run before currentStep() below, which counts within the list generated last. The
    // reference points into the controller's own vector, whose contents the next generation
    // replaces, hence the copies made next.
    const std::vector<WorldCupItem>& items = G::cworldcup->generateWorldCupItems();
    std::vector<std::shared_ptr<WorldCupItem>> matches;
    matches.reserve(items.size());
    // The items are copied, but their level and episode pointers still lead to the schedule's
    // objects: stars changed through a row change there too.
    for (const WorldCupItem& item : items) matches.push_back(std::make_shared<WorldCupItem>(item));
    // Taken before the reversal, while the oldest item is still in front. With 10 items and step 3
    // the row becomes 10 - 1 - 3 = 6; currentStep() stays inside the list, so the subtraction
    // can't wrap.
    const std::shared_ptr<WorldCupItem> first = matches.empty() ? nullptr : matches.front();
    std::reverse(matches.begin(), matches.end());
    // Shown newest first: the current step's row counts from the other end.
    const int row = matches.empty() ? 0 : static_cast<int>(matches.size() - 1 - G::cworldcup->currentStep());

    // Made on the first visit and reused. adoptScreen owns the screen, and m_worldCup is the plain
    // pointer that other methods test before touching the list.
    if (!m_worldCup) {
        auto made = std::make_unique<VWorldCup>();
        m_worldCup = made.get();
        adoptScreen(std::move(made));
    }
    VWorldCup::Setup setup;
    setup.matches = matches;
    setup.playFn = [this](const std::shared_ptr<WorldCupLevel>& level) { showWorldCupMatchBegin(level); };
    setup.workdcupGateFn = [this](const std::shared_ptr<WorldCupEpisode>& episode) { showWorldCupGate(episode); };
    setup.backFn = [this] { showMenu(); };
    m_worldCup->setup(std::move(setup));

    std::weak_ptr<bool> alive = m_alive;
    return addView(m_worldCup).then([this, alive, center, row, first, matches](const lib::Value& shown) -> lib::Value {
        // By the time the view is added the controller or the screen may be gone. After a run
        // `center` is false, and showWorldCupMatchEnd places the list instead.
        if (alive.expired() || !center || matches.empty() || !m_worldCup) return shown;
        m_worldCup->centerAt(row);
        // Pointer equality tells whether the player is still at the very first match, which gets
        // the introduction. The lives hint is considered only for later steps, so the two don't
        // appear together.
        if (matches[static_cast<std::size_t>(row)] == first) {
            G::tutorial->worldcup(m_worldCup->list()->getItemRenderer(row));
        } else if (profile().lives < 1 && main) {
            G::tutorial->balls(main->header->balls);
        }
        return shown;
    });
}

// ---- rankings, match begin, gates ----

lib::Promise CUI::showWorldCupRanking() {
    auto* dialog = getDialog<VWorldCupRankingDialog>();
    VWorldCupRankingDialog::Setup setup;
    setup.inviteFn = [] { G::social->sendRequestAskLives().silent(); };
    dialog->setup(setup);
    // The dialog is shown without waiting for the ranking, which is filled in when it arrives.
    whenRanked(
        friendsRanking("unlockedLevel", profile().unlockedLevel, lib::MiniGameRanking::UPDATE_DELAY),
        [dialog](const std::shared_ptr<lib::FacebookRanking>& ranking) { dialog->setupRanking(ranking->ranking); });
    dialog->resize(static_cast<float>(defaultDialogW), static_cast<float>(defaultDialogH));
    return showDialog(dialog, false);
}

// Shared by the match-begin and match-end dialogs. Lives are checked first, so without one the
// calling dialog stays open and the player can press play again after getting some.
void CUI::playLevel(const std::shared_ptr<WorldCupLevel>& level, lib::VMiniGameDialog* dialog) {
    if (profile().lives < 1) {
        // When the tutorial reports that it pointed at the lives button, that hint replaces the
        // lives dialog.
        const bool hinted = main && G::tutorial->balls(main->header->balls);
        if (!hinted) showAddBalls();
        return;
    }
    // Both arguments may be null: no dialog means nothing to hide, and no level means no run
    // starts. Only the level's id is passed on, so a copy serves as well as the schedule's object.
    if (dialog) hideDialog(dialog);
    if (level) G::crun->startLevel(level->id);
}

// Also the last step of revealNext, which opens it for the match after the one just won.
void CUI::showWorldCupMatchBegin(const std::shared_ptr<WorldCupLevel>& level) {
    if (!level) return;
    auto* dialog = getDialog<VWorldCupMatchBeginDialog>();
    VWorldCupMatchBeginDialog::Setup setup;
    setup.level = level;
    setup.playFn = [this, level, dialog] { playLevel(level, dialog); };
    setup.inviteFn = [] { G::social->sendRequestAskLives().silent(); };
    dialog->setup(std::move(setup));
    whenRanked(
        levelRanking(level->id, lib::MiniGameRanking::UPDATE_DELAY),
        [dialog](const std::shared_ptr<lib::FacebookRanking>& ranking) { dialog->setupRanking(ranking->ranking); });
    dialog->resize(static_cast<float>(defaultDialogW), static_cast<float>(defaultDialogH));
    dialog->play();
    showDialog(dialog, false);
}

void CUI::showWorldCupGate(const std::shared_ptr<WorldCupEpisode>& episode) {
    if (!episode) return;
    analyticsPage("gate_" + std::to_string(episode->year));
    // Changed for as long as the gate is open; the signalClosed listener below puts the World Cup
    // header back.
    setHeaderType(VHeader::TYPE_WORLDCUP_UNLOCK);
    auto* dialog = getDialog<VWorldCupGateDialog>();
    VWorldCupGateDialog::Setup setup;
    setup.episode = episode;
    setup.inviteFn = [this, episode] { showWorldCupGateFriends(episode); };
    // The callbacks hold the episode by shared pointer, so it stays valid if the schedule is
    // generated again while the dialog is open. Both purchases hide the dialog before they start.
    setup.buyBucksFn = [this, episode, dialog] {
        hideDialog(dialog);
        episode->buyWithBucks();
    };
    setup.buyTokensFn = [this, episode, dialog] {
        hideDialog(dialog);
        episode->buyWithTokens();
    };
    dialog->setup(std::move(setup));
    dialog->resize(static_cast<float>(defaultDialogW), static_cast<float>(defaultDialogH));
    dialog->signalClosed.addOnce([this] { setHeaderType(VHeader::TYPE_WORLDCUP); });
    showDialog(dialog, false);
}

// Opened from the gate dialog's invite button. It leaves the header as the gate set it.
void CUI::showWorldCupGateFriends(const std::shared_ptr<WorldCupEpisode>& episode) {
    if (!episode) return;
    analyticsPage("gate_friends_" + std::to_string(episode->year));
    auto* dialog = getDialog<VWorldCupGateFriendsDialog>();
    VWorldCupGateFriendsDialog::Setup setup;
    setup.episode = episode;
    setup.inviteFn = [episode] { episode->inviteFriends(); };
    dialog->setup(std::move(setup));
    dialog->resize(static_cast<float>(defaultDialogW), static_cast<float>(defaultDialogMediumH - 200));
    showDialog(dialog, false);
}

// ---- out of lives ----

void CUI::showAddBalls() {
    analyticsPage("addBalls");
    // When free lives aren't on offer, an already rejected promise takes the place of the popup,
    // so both cases reach the lives dialog through the same rejection handler. A popup that
    // resolves opens nothing more.
    lib::Promise offer =
        G::social->canHaveFreeLives() ? G::social->showInvitePopupFreeLives() : lib::Promise::rejectedWith(true);
    std::weak_ptr<bool> alive = m_alive;
    offer
        .otherwise([this, alive](const lib::Value&) {
            // The popup can end after this controller is gone, so the token is tested before
            // `this` is used.
            if (!alive.expired()) showBallsDialog();
        })
        .silent();
}

void CUI::showBallsDialog() {
    setHeaderType(VHeader::TYPE_PURCHASE_BALLS);
    auto* dialog = getDialog<VWorldCupBallsDialog>();
    VWorldCupBallsDialog::Setup setup;
    setup.shareMode = false;
    setup.member = &profile();
    std::weak_ptr<bool> alive = m_alive;
    setup.inviteFn = [this, alive, dialog] {
        // The dialog goes away whether the request succeeds or fails; the reply comes later, hence
        // the second check of the token.
        G::social->sendRequestAskLives().always([this, alive, dialog] {
            if (!alive.expired()) hideDialog(dialog);
        });
    };
    setup.buyFn = [this, dialog] {
        // A purchase that returns false leaves the dialog open for another choice.
        if (G::cshop->buyLives()) hideDialog(dialog);
    };
    dialog->setup(std::move(setup));
    dialog->resize(static_cast<float>(defaultDialogW), static_cast<float>(defaultDialogMediumH));
    // Closing goes to the World Cup header, whatever header was set before the dialog.
    dialog->signalClosed.addOnce([this] { setHeaderType(VHeader::TYPE_WORLDCUP); });
    showDialog(dialog, false);
}

}
