// What follows the end of a run: the result screens (the match end over the World Cup list
// with the reveal of the next match, the arcade results), the friend-beaten dialog and the
// advert after them. The continue offer before them is in c_ui_continue_offer.cpp.
#include <algorithm>
#include <memory>
#include <vector>

#include "game/controller/c_level.hpp"
#include "game/controller/c_run.hpp"
#include "game/controller/c_ui.hpp"
#include "game/controller/c_world_cup.hpp"
#include "game/g.hpp"
#include "game/model/level/level.hpp"
#include "game/model/level/level_score.hpp"
#include "game/model/member.hpp"
#include "game/model/run_tuning.hpp"
#include "game/model/worldcup/world_cup_item.hpp"
#include "game/model/worldcup/world_cup_level.hpp"
#include "game/services/game_social.hpp"
#include "game/view/ui/arcade/v_arcade.hpp"
#include "game/view/ui/arcade/v_friend_beaten_dialog.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/worldcup/v_world_cup.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_end_dialog.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/minigames/model/mini_game_ranking.hpp"
#include "lib/multiplatform/ads/ads_api.hpp"
#include "lib/multiplatform/external_api.hpp"

namespace game {

namespace {
lib::Logger& log() { return lib::Log::use("CUI"); }
}

// A story run shows the list first, because showWorldCupMatchEnd returns early without m_worldCup
// and marks the rows that list holds. Centring is off in that call since the match end centres on
// the played row itself. Another mode, or no current level, ends on the arcade screen.
void CUI::showGameOver(const LevelScore& score) {
    const Level* level = G::clevel->currentLevel();
    if (level && level->mode == Level::MODE_STORY) {
        showWorldCup(false);
        showWorldCupMatchEnd(score);
    } else {
        showArcade(score);
    }
    // The ads service is looked up when the delay fires, after the result screen has been asked
    // for, and may be absent.
    later(0.2, [this] {
        if (auto& ads = game()->external().ads) ads->show();
    });
}

// Marks the played match in the list, then opens its dialog. The current level survives a
// regeneration of the schedule, so it can be an older object than the one in the row: the two are
// matched by id, not by pointer.
lib::Promise CUI::showWorldCupMatchEnd(const LevelScore& score) {
    std::shared_ptr<WorldCupLevel> current = G::cworldcup->currentWorldCupLevel();
    if (!current || !m_worldCup) {
        log().warn("showWorldCupMatchEnd: no match being played");
        return lib::Promise::resolvedWith();
    }
    // Read before the row's stars are set to 0 below; revealNext needs it to put back the better
    // result.
    const std::uint32_t starsBefore = current->stars;
    std::shared_ptr<WorldCupLevel> level = current;
    // The dialog gets a copy carrying this run's stars, so the level held by the schedule isn't
    // altered. A run without stars shows the stars the level already had.
    if (score.stars > 0) {
        level = std::make_shared<WorldCupLevel>(*current);
        level->stars = score.stars;
    }

    // Newest first: every highlighted match above the one just played goes back to normal.
    const std::vector<std::shared_ptr<WorldCupItem>> matches = m_worldCup->current().matches;
    // Stays -1 when the match isn't in the list: no row is marked and no reveal follows, but the
    // dialog still opens.
    int played = -1;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        WorldCupItem& item = *matches[i];
        // Gates have no level and keep their highlight. The walk stops at the played match, so
        // older rows below it are left alone.
        if (!item.level) continue;
        if (item.highlighted) {
            item.highlighted = false;
            m_worldCup->updateItemAt(static_cast<int>(i));
        }
        if (item.level->id == current->id) {
            played = static_cast<int>(i);
            break;
        }
    }
    if (played >= 0) {
        WorldCupItem& item = *matches[static_cast<std::size_t>(played)];
        if (score.success) {
            G::social->openGraphGoal(score, *level);
            // The stars appear with the reveal, once the dialog has gone.
            item.level->stars = 0;
        }
        // If level 5 was won while level 6 held the highlight, 5 holds it now and revealNext
        // passes it up to 6.
        item.highlighted = true;
        m_worldCup->updateItemAt(played);
        m_worldCup->centerAt(played);
    }

    auto* dialog = getDialog<VWorldCupMatchEndDialog>();
    // Only a won match leads on to the next step. The listener is one-shot, so hiding the dialog
    // again doesn't repeat the reveal.
    if (score.success && played >= 0) {
        const std::uint32_t runStars = score.stars;
        dialog->signalHide.addOnce(
            [this, played, starsBefore, runStars] { revealNext(played, starsBefore, runStars); });
    }
    VWorldCupMatchEndDialog::Setup setup;
    setup.level = level;
    setup.levelScore = score;
    setup.replaying = false;
    setup.continueFn = [this, dialog] { hideDialog(dialog); };
    // With no life left, playLevel leaves this dialog open.
    setup.replayFn = [this, level, dialog] { playLevel(level, dialog); };
    setup.inviteFn = [] { G::social->sendRequestAskLives().silent(); };
    dialog->setup(std::move(setup));

    // The dialog opens without a ranking and is filled in when the reply comes; the same reply
    // decides whether a beaten friend is announced.
    whenRanked(levelRanking(level->id, lib::MiniGameRanking::UPDATE_DELAY),
               [this, dialog, score, level](const std::shared_ptr<lib::FacebookRanking>& ranking) {
                   dialog->setupRanking(ranking->ranking);
                   showFriendBeaten(score, level, ranking);
               });
    // The next match's ranking is fetched now, so its dialog opens on fresh scores.
    levelRanking(level->id + 1, 0).silent();

    dialog->resize(static_cast<float>(defaultDialogW), static_cast<float>(defaultDialogH));
    dialog->play();
    return showDialog(dialog, false);
}

// Three delays of 0.5 follow each other: stars on the played row, highlight on the row above, then
// that row's dialog. Rows are newest first, so played = 4 leads to row 3.
void CUI::revealNext(int played, std::uint32_t starsBefore, std::uint32_t runStars) {
    if (!m_worldCup) return;
    const std::vector<std::shared_ptr<WorldCupItem>> matches = m_worldCup->current().matches;
    // The captured vector keeps these items alive if the list is rebuilt while the delays run.
    later(0.5, [this, matches, played, starsBefore, runStars] {
        if (played < 0 || static_cast<std::size_t>(played) >= matches.size() || !m_worldCup) return;
        WorldCupItem& item = *matches[static_cast<std::size_t>(played)];
        const int above = played - 1;
        // A weaker replay doesn't lower the stars: 3 before and 1 now give 3.
        if (item.level) item.level->stars = std::max(starsBefore, runStars);
        // Row 0 has nothing above it, so it keeps the highlight and the sequence ends there.
        item.highlighted = above < 0;
        // Shared pointers compare by identity, so a list rebuilt by showWorldCup is unequal and
        // isn't redrawn with these old indexes.
        const bool sameList = m_worldCup->current().matches == matches;
        if (sameList) m_worldCup->updateItemAt(played);
        if (above < 0) return;
        later(0.5, [this, matches, above] {
            if (!m_worldCup) return;
            std::shared_ptr<WorldCupItem> next = matches[static_cast<std::size_t>(above)];
            next->highlighted = true;
            if (m_worldCup->current().matches == matches) m_worldCup->updateItemAt(above);
            // The next step is either a match or the gate of a new tournament.
            later(0.5, [this, next] {
                if (next->level) showWorldCupMatchBegin(next->level);
                else if (next->episode) showWorldCupGate(next->episode);
            });
        });
    });
}

lib::Promise CUI::showArcade(const LevelScore& score) {
    showUIMenus();
    setHeaderType(VHeader::TYPE_ARCADE);
    if (!main) return lib::Promise::resolvedWith();
    Member& member = profile();
    // Dividing by 2.0 keeps the fraction: with a high score of 1001 the run must beat 500.5.
    // Passing the configured limit is enough by itself.
    if (score.score > G::tuning->openGraphLimit || score.score > member.arcadeHighScore / 2.0)
        G::social->openGraphScore(score);

    // The screen is made once and reused; adoptScreen takes ownership and m_arcade keeps a plain
    // pointer, taken before the move empties `made`.
    if (!m_arcade) {
        auto made = std::make_unique<VArcade>();
        m_arcade = made.get();
        adoptScreen(std::move(made));
    }
    VArcade::Setup setup;
    setup.backFn = [this] { showMenu(); };
    setup.playFn = [] { G::crun->startArcade(); };
    setup.levelScore = score;
    setup.inviteFn = [] { G::social->sendRequestAskLives().silent(); };
    m_arcade->setup(std::move(setup));

    whenRanked(friendsRanking("arcadeHighScore", member.arcadeHighScore, 0),
               [this, score](const std::shared_ptr<lib::FacebookRanking>& ranking) {
                   if (m_arcade) m_arcade->setupRanking(ranking->ranking);
                   // The high score is read afresh when the reply comes. A score equal to it goes
                   // on, so a run already stored as the record still counts.
                   if (score.score < profile().arcadeHighScore) return;
                   if (ranking->friendBeaten) showFriendBeaten(score, nullptr, ranking);
                   else G::social->shareScore(score, nullptr);
               });
    return addView(m_arcade);
}

void CUI::showFriendBeaten(const LevelScore& score, const std::shared_ptr<WorldCupLevel>& level,
                           const std::shared_ptr<lib::FacebookRanking>& ranking) {
    // Both sides need a friend record, as the dialog and the share callback use them; otherwise
    // nothing is shown.
    if (!ranking || !ranking->me || !ranking->friendBeaten) return;
    if (!ranking->me->friendRecord || !ranking->friendBeaten->friendRecord) return;
    auto* dialog = getDialog<VFriendBeatenDialog>();
    VFriendBeatenDialog::Setup setup;
    setup.winner = ranking->me->friendRecord;
    setup.loser = ranking->friendBeaten->friendRecord;
    std::shared_ptr<const lib::FacebookFriend> loser = setup.loser;
    setup.shareFn = [this, dialog, score, level, loser] {
        // The level is null after an arcade run.
        G::social->shareFriendBeaten(score, level.get(), *loser);
        hideDialog(dialog);
    };
    dialog->setup(std::move(setup));
    dialog->resize(static_cast<float>(defaultDialogW), static_cast<float>(defaultDialogMediumH));
    dialog->play();
    showDialog(dialog, false);
}

}
