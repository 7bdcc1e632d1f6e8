// What follows the end of a run: the continue offer after a fall, the result screens (the
// match end over the World Cup list with the reveal of the next match, the arcade results), the
// friend-beaten dialog and the advert after them.
#include <algorithm>
#include <utility>

#include "game/controller/c_level.hpp"
#include "game/controller/c_run.hpp"
#include "game/controller/c_ui.hpp"
#include "game/controller/c_world_cup.hpp"
#include "game/g.hpp"
#include "game/model/run_tuning.hpp"
#include "game/model/level/level.hpp"
#include "game/model/level/level_score.hpp"
#include "game/model/member.hpp"
#include "game/model/worldcup/world_cup_item.hpp"
#include "game/model/worldcup/world_cup_level.hpp"
#include "game/services/game_social.hpp"
#include "game/view/ui/arcade/v_arcade.hpp"
#include "game/view/ui/arcade/v_friend_beaten_dialog.hpp"
#include "game/view/ui/game/v_game_over_dialog.hpp"
#include "game/view/ui/game/v_gui.hpp"
#include "lib/widgets/controls/button.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/worldcup/v_world_cup.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_end_dialog.hpp"
#include "lib/localization/lang.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/minigames/model/mini_game_ranking.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog_confirm.hpp"
#include "lib/multiplatform/ads/ads_api.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/multiplatform/videos/videos_api.hpp"
#include "lib/portal/member.hpp"
#include "lib/widgets/containers/view_stack.hpp"
#include "lib/widgets/text/timer.hpp"

namespace game {

namespace {
lib::Logger& log() { return lib::Log::use("CUI"); }

// One continue offer: it settles once, and its video listener goes with it.
struct ContinueOffer {
    lib::Deferred deferred;
    bool settled = false;
    platform::Signal<>* videoSignal = nullptr;
    platform::SignalConnection videoListener = 0;
    std::function<void()> onSettled;

    void detachVideo() {
        if (videoSignal && videoListener) videoSignal->remove(videoListener);
        videoListener = 0;
    }
    void settle(bool continued) {
        if (settled) return;
        settled = true;
        detachVideo();
        if (onSettled) std::exchange(onSettled, nullptr)();
        if (continued) deferred.resolve(true);
        else deferred.reject("cancelled");
    }
};
}  // namespace

lib::Promise CUI::showContinueDialog() {
    auto offer = std::make_shared<ContinueOffer>();
    // While the offer counts down the run cannot be paused: the HUD's button says so.
    if (gui && gui->pause()) gui->pause()->setEnabled(false);
    offer->onSettled = [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired() && gui && gui->pause()) gui->pause()->setEnabled(true);
    };
    lib::MiniGame& owner = *game();
    auto* dialog = getDialog<VGameOverDialog>();
    dialog->resize(560, 380);
    const std::string continueText = t("lib.general.continue");

    VGameOverDialog::Setup setup;
    setup.time = G::tuning->gameOverTimerMs;
    setup.portalMember = &owner.account();
    setup.timeOverFn = [this, offer, dialog] {
        hideDialog(dialog);
        offer->settle(false);
    };
    setup.continueFn = [this, offer, dialog] {
        if (offer->settled) return;
        if (game()->payments && game()->payments->consumePremium(
                static_cast<std::int64_t>(G::tuning->premium.continueRun),
                "continue")) {
            hideDialog(dialog);
            offer->settle(true);
        }
    };
    std::weak_ptr<bool> alive = m_alive;
    setup.continueVideoFn = [this, alive, offer, dialog] {
        lib::VideosAPI* videos = game()->external().videos.get();
        if (offer->settled || !videos) return;
        // The button stays on: a video closed early can be tried again. One listener serves
        // every try of the offer.
        if (!offer->videoListener) {
            offer->videoSignal = &videos->signalVideoCompleted;
            offer->videoListener = videos->signalVideoCompleted.add([this, alive, offer, dialog] {
                // A video that ends after the offer settled (the run is over) changes nothing.
                if (alive.expired() || offer->settled) return;
                lib::Json action = {{"type", "continue_video"}, {"quantity", static_cast<std::int64_t>(G::tuning->premium.video)}};
                if (game()->server) game()->server->addAction("/premium", action);
                hideDialog(dialog);
                if (G::crun) G::crun->pauseGame(true);
                offer->settle(true);
            });
        }
        videos->showVideo();
    };
    setup.premiumFn = [this] {
        if (game()->payments) game()->payments->showPayments();
    };
    dialog->setup(std::move(setup));
    dialog->signalClosed.addOnce([offer] { offer->settle(false); });
    m_refuseContinueOffer = [this, offer, dialog] {
        if (offer->settled) return;
        hideDialog(dialog);
        offer->settle(false);
    };
    showDialog(dialog, false);

    if (lib::VideosAPI* videos = owner.external().videos.get()) {
        videos->getVideos(owner.serverId(), std::to_string(static_cast<long long>(owner.account().memberId)))
            .then(
                [alive, offer, dialog, continueText](const lib::Value& found) {
                    if (alive.expired() || offer->settled) return;
                    const bool has = found.json().is_boolean() && found.json().get<bool>();
                    dialog->setVideoState(continueText + (has ? " (Video)" : " (No videos)"), has);
                },
                [alive, offer, dialog, continueText](const lib::Value& error) {
                    log().info("showContinueDialog: video error", error);
                    if (alive.expired() || offer->settled) return;
                    dialog->setVideoState(continueText + " (No videos)", false);
                })
            .silent();
    }
    return offer->deferred.promise();
}

lib::Promise CUI::showConfirm(const std::string& text) {
    lib::MiniGameUI::ConfirmPrompt prompt = openConfirm(text);
    if (lib::VMiniGameDialogConfirm* dialog = prompt.dialog) {
        m_runPrompts.push_back(dialog);
        // Answered either way, the prompt hides (and is disposed): it is no longer open.
        dialog->signalHide.addOnce([this, dialog] { std::erase(m_runPrompts, dialog); });
    }
    return prompt.answer;
}

void CUI::closeRunDialogs() {
    if (auto refuse = std::exchange(m_refuseContinueOffer, nullptr)) refuse();
    for (lib::VMiniGameDialogConfirm* prompt : std::exchange(m_runPrompts, {})) {
        if (prompt->confirmFn) prompt->confirmFn(false);
    }
}

void CUI::showGameOver(const LevelScore& score) {
    const Level* level = G::clevel ? G::clevel->currentLevel() : nullptr;
    if (level && level->mode == Level::MODE_STORY) {
        showWorldCup(false);
        showWorldCupMatchEnd(score);
    } else {
        showArcade(score);
    }
    later(0.2, [this] {
        if (auto& ads = game()->external().ads) ads->show();
    });
}

lib::Promise CUI::showWorldCupMatchEnd(const LevelScore& score) {
    std::shared_ptr<WorldCupLevel> current = G::cworldcup ? G::cworldcup->currentWorldCupLevel() : nullptr;
    if (!current || !m_worldCup) {
        log().warn("showWorldCupMatchEnd: no match being played");
        return lib::Promise::resolvedWith();
    }
    const std::uint32_t starsBefore = current->stars;
    std::shared_ptr<WorldCupLevel> level = current;
    if (score.stars > 0) {
        level = std::make_shared<WorldCupLevel>(*current);
        level->stars = score.stars;
    }

    // Newest first: every highlighted match above the one just played goes back to normal.
    const std::vector<std::shared_ptr<WorldCupItem>> matches = m_worldCup->current().matches;
    int played = -1;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        WorldCupItem& item = *matches[i];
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
            G::cfacebook->openGraphGoal(score, *level);
            // The stars appear with the reveal, once the dialog has gone.
            item.level->stars = 0;
        }
        item.highlighted = true;
        m_worldCup->updateItemAt(played);
        m_worldCup->centerAt(played);
    }

    auto* dialog = getDialog<VWorldCupMatchEndDialog>();
    if (score.success && played >= 0) {
        const std::uint32_t runStars = score.stars;
        dialog->signalHide.addOnce([this, played, starsBefore, runStars] { revealNext(played, starsBefore, runStars); });
    }
    VWorldCupMatchEndDialog::Setup setup;
    setup.level = level;
    setup.levelScore = score;
    setup.replaying = false;
    setup.continueFn = [this, dialog] { hideDialog(dialog); };
    setup.replayFn = [this, level, dialog] { playLevel(level, dialog); };
    setup.inviteFn = [] { G::cfacebook->sendRequestAskLives().silent(); };
    dialog->setup(std::move(setup));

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

void CUI::revealNext(int played, std::uint32_t starsBefore, std::uint32_t runStars) {
    if (!m_worldCup) return;
    const std::vector<std::shared_ptr<WorldCupItem>> matches = m_worldCup->current().matches;
    later(0.5, [this, matches, played, starsBefore, runStars] {
        if (played < 0 || static_cast<std::size_t>(played) >= matches.size() || !m_worldCup) return;
        WorldCupItem& item = *matches[static_cast<std::size_t>(played)];
        const int above = played - 1;
        if (item.level) item.level->stars = std::max(starsBefore, runStars);
        item.highlighted = above < 0;
        const bool sameList = m_worldCup->current().matches == matches;
        if (sameList) m_worldCup->updateItemAt(played);
        if (above < 0) return;
        later(0.5, [this, matches, above] {
            if (!m_worldCup) return;
            std::shared_ptr<WorldCupItem> next = matches[static_cast<std::size_t>(above)];
            next->highlighted = true;
            if (m_worldCup->current().matches == matches) m_worldCup->updateItemAt(above);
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
    if (score.score > G::tuning->openGraphLimit || score.score > member.arcadeHighScore / 2.0) G::cfacebook->openGraphScore(score);

    if (!m_arcade) {
        auto made = std::make_unique<VArcade>();
        m_arcade = made.get();
        adoptScreen(std::move(made));
    }
    VArcade::Setup setup;
    setup.backFn = [this] { showMenu(); };
    setup.playFn = [] {
        if (G::crun) G::crun->startArcade();
    };
    setup.levelScore = score;
    setup.inviteFn = [] { G::cfacebook->sendRequestAskLives().silent(); };
    m_arcade->setup(std::move(setup));

    whenRanked(friendsRanking("arcadeHighScore", member.arcadeHighScore, 0),
               [this, score](const std::shared_ptr<lib::FacebookRanking>& ranking) {
                   if (m_arcade) m_arcade->setupRanking(ranking->ranking);
                   if (score.score < profile().arcadeHighScore) return;
                   if (ranking->friendBeaten) showFriendBeaten(score, nullptr, ranking);
                   else G::cfacebook->shareScore(score, nullptr);
               });
    return addView(m_arcade);
}

void CUI::showFriendBeaten(const LevelScore& score, const std::shared_ptr<WorldCupLevel>& level,
                           const std::shared_ptr<lib::FacebookRanking>& ranking) {
    if (!ranking || !ranking->me || !ranking->friendBeaten) return;
    if (!ranking->me->friendRecord || !ranking->friendBeaten->friendRecord) return;
    auto* dialog = getDialog<VFriendBeatenDialog>();
    VFriendBeatenDialog::Setup setup;
    setup.winner = ranking->me->friendRecord;
    setup.loser = ranking->friendBeaten->friendRecord;
    std::shared_ptr<const lib::FacebookFriend> loser = setup.loser;
    setup.shareFn = [this, dialog, score, level, loser] {
        G::cfacebook->shareFriendBeaten(score, level.get(), *loser);
        hideDialog(dialog);
    };
    dialog->setup(std::move(setup));
    dialog->resize(static_cast<float>(defaultDialogW), static_cast<float>(defaultDialogMediumH));
    dialog->play();
    showDialog(dialog, false);
}

}  // namespace game
