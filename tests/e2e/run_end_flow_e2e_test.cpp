// What follows a run in the booted game: the continue offer settling once whichever way it
// goes, a rewarded video that ends too late, the arcade results against the stored best, and
// the game object's follow-ups once the menu is up (ranking check, then the ads).
#include <gtest/gtest.h>

#include "game/controller/c_run.hpp"
#include "game/model/level/level_score.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/member.hpp"
#include "game/view/ui/arcade/v_arcade.hpp"
#include "game/view/ui/arcade/v_friend_beaten_dialog.hpp"
#include "game/view/ui/game/v_game_over_dialog.hpp"
#include "game/view/ui/game/v_gui.hpp"
#include "game/view/ui/main/v_main_menu.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_begin_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_end_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_ranking_dialog.hpp"
#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog_confirm.hpp"
#include "lib/multiplatform/ads/ads_api.hpp"
#include "lib/multiplatform/videos/videos_api.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/portal/member.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/controls/progress_bar.hpp"
#include "lib/widgets/text/text.hpp"
#include "support/game/flow_recorders.hpp"
#include "support/game/game_session.hpp"

using game::G;
using testing_support::CountingAds;
using testing_support::GameSession;
using testing_support::RecordingSocial;
using testing_support::ScriptedVideos;

namespace {

// Boots with a rewarded-video network that always has a video; `videos` is set to it.
::testing::AssertionResult bootWithVideos(GameSession& s, ScriptedVideos*& videos) {
    // The raw pointer is taken before the move, because `service` is empty afterwards. The video
    // hub then owns the service, so `videos` may be used only while this session's game is up.
    return s.boot({}, [&](game::CMain& main) {
        auto service = std::make_unique<ScriptedVideos>();
        videos = service.get();
        main.external().videos->addService(std::move(service));
    });
}

// Counts the account's recorded actions whose JSON text contains "continue_video", in whichever
// field it stands. The list is not emptied between offers of one session, so a caller with several
// offers compares the count before and after.
int premiumVideoActions(GameSession& s) {
    int n = 0;
    for (const lib::Json& action : s.main().account().actions) {
        if (action.dump().find("continue_video") != std::string::npos) ++n;
    }
    return n;
}

// All four endings run in one session, so what one offer leaves behind would show up in the next.
// Each case opens an offer, ends it one way, checks the promise, the premium balance, the recorded
// actions and the listener count, then sends the late events and checks that the outcome stands.
TEST(RunEndFlowE2E, TheContinueOfferSettlesOnceWhicheverWayItGoes) {
    GameSession s;
    ScriptedVideos* videos = nullptr;
    ASSERT_TRUE(bootWithVideos(s, videos));
    s.skipMenuHints();
    lib::VideosAPI& hub = *s.main().external().videos;
    // The hub may already have listeners of its own, so the checks below use this count as the
    // baseline: one more while a video is being watched, and the same number again once the offer
    // has ended.
    const std::size_t listenersBefore = hub.signalVideoCompleted.numListeners();

    enum class End { timeOut, close, premium, video };
    struct Case {
        const char* name;
        bool videoFirst;  // a video is started before the offer ends
        End end;
        bool continued;
    };
    const std::vector<Case> cases = {
        {"the countdown runs out", false, End::timeOut, false},
        {"closed while a video plays", true, End::close, false},
        {"premium continue while a video plays", true, End::premium, true},
        {"the video completes", true, End::video, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One unit of premium is enough to tell the endings apart: the premium continue takes the
        // balance from 1 to 0, and the other three must leave it at 1.
        s.main().account().premium = 1;
        const int actionsBefore = premiumVideoActions(s);
        lib::Promise offer = s.ui().showContinueDialog();
        // The dialog is fetched right after the call, before any frame runs, so the label is read
        // while the countdown still stands at its full 8 seconds.
        game::VGameOverDialog* dialog = dynamic_cast<game::VGameOverDialog*>(s.topDialog());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->progress()->label()->text(), "08") << "the configured 8 s";
        ASSERT_TRUE(s.waitFor([&] { return s.dialogShown<game::VGameOverDialog>() == dialog; }, 1));
        // The video button starts to work once a video has been found, which can take a few
        // frames; tapping it earlier would start nothing.
        ASSERT_TRUE(s.waitFor([&] { return dialog->playOnVideo()->enabled(); }, 1)) << "a video was found";
        s.wait(0.3);
        if (c.videoFirst) {
            const int viewings = videos->shown;
            ASSERT_TRUE(s.tap(dialog->playOnVideo()));
            EXPECT_EQ(videos->shown, viewings + 1);
            EXPECT_TRUE(dialog->playOnVideo()->enabled()) << "on for another try";
            // A started video adds exactly one listener to the hub. A second one here would let a
            // single completed video pay out twice.
            EXPECT_EQ(hub.signalVideoCompleted.numListeners(), listenersBefore + 1);
        }
        switch (c.end) {
            case End::timeOut:
                // The wait is slightly longer than the configured 8 s and comes on top of the time
                // already spent above, so the countdown has surely reached its end.
                s.wait(8.2);
                EXPECT_EQ(dialog->progress()->label()->text(), game::VGameOverDialog::kTimeOverText);
                break;
            case End::close: ASSERT_TRUE(s.tap(dialog->close())); break;
            case End::premium: ASSERT_TRUE(s.tap(dialog->playOn())); break;
            // The completion is sent by the video network itself and not by a tap, just as a real
            // video would end outside the game's own controls.
            case End::video: videos->complete(); break;
        }
        s.wait(0.1);
        // This one is an ASSERT because the result of the promise is read next, which has a
        // meaning only once the promise is settled.
        ASSERT_FALSE(offer.isPending());
        EXPECT_EQ(offer.isFulfilled(), c.continued);
        if (!c.continued) {
            EXPECT_EQ(offer.result().toString(), "cancelled");
        }
        EXPECT_EQ(s.main().account().premium, c.end == End::premium ? 0u : 1u);
        // The action is recorded for a completed video alone. A premium continue also fulfils the
        // offer, yet it must leave this count unchanged.
        EXPECT_EQ(premiumVideoActions(s), actionsBefore + (c.end == End::video ? 1 : 0));
        EXPECT_EQ(hub.signalVideoCompleted.numListeners(), listenersBefore) << "the listener goes with the offer";
        EXPECT_EQ(s.dialogShown<game::VGameOverDialog>(), nullptr);

        // What comes after changes nothing: a late video, a second close.
        if (c.videoFirst && c.end != End::video) videos->complete();
        // The close signal is dispatched by hand on a dialog that has already gone, so that a
        // handler still attached to it would act a second time and change one of the two values
        // checked below.
        dialog->signalClosed.dispatch();
        s.wait(0.1);
        EXPECT_EQ(offer.isFulfilled(), c.continued);
        EXPECT_EQ(premiumVideoActions(s), actionsBefore + (c.end == End::video ? 1 : 0));
        // The "ready" prompt of a video continue; nothing else.
        if (auto* prompt = s.dialogShown<lib::VMiniGameDialogConfirm>()) {
            EXPECT_EQ(c.end, End::video) << "only a video continue asks whether the player is ready";
            s.ui().hideDialog(prompt);
        }
        s.wait(0.5);  // the dialog layer's fades
    }
}

// Unlike the test before it, this one goes through a real arcade run, because the late video has
// to find the run gone and the results on screen. The offer is refused while the video is still
// playing, and the completion is sent only after the results are up.
TEST(RunEndFlowE2E, AVideoThatEndsAfterTheRunIsOverChangesNothing) {
    GameSession s;
    ScriptedVideos* videos = nullptr;
    ASSERT_TRUE(bootWithVideos(s, videos));
    s.skipMenuHints();
    ASSERT_TRUE(s.tap(s.ui().mainMenu()->arcade));
    ASSERT_TRUE(s.waitFor([] { return G::runner() != nullptr; }, 20));
    game::VGameOverDialog* offer = nullptr;
    // Nobody steers the runner, so the run ends by itself; 60 s is the upper limit for that, not
    // the expected time.
    ASSERT_TRUE(s.waitFor([&] { return (offer = s.dialogShown<game::VGameOverDialog>()) != nullptr; }, 60));
    ASSERT_TRUE(s.waitFor([&] { return offer->playOnVideo()->enabled(); }, 1));
    s.wait(0.3);
    ASSERT_TRUE(s.tap(offer->playOnVideo()));
    // The refusal does not end the video: the network still has a completion to deliver, which is
    // sent further down.
    ASSERT_TRUE(s.tap(offer->close()));
    ASSERT_TRUE(s.waitFor([&] { return s.ui().arcade() && GameSession::shown(s.ui().arcade()); }, 3));
    ASSERT_EQ(G::runner(), nullptr) << "the run is over";

    videos->complete();
    s.wait(0.5);
    // The session is fresh and no earlier offer paid out, so the count can be compared with 0
    // without a baseline.
    EXPECT_EQ(premiumVideoActions(s), 0) << "no reward for a refused offer";
    // A new best offers its share; no "ready" prompt comes over the results.
    EXPECT_EQ(s.dialogShown<lib::VMiniGameDialogConfirm>(), nullptr) << "no \"ready\" prompt over the results";
    EXPECT_TRUE(GameSession::shown(s.ui().arcade()));
}

// A video that is closed early must leave the offer pending and its button working. The same offer
// is then won with a second viewing, which shows that the first attempt neither settled the
// promise nor used up the video.
TEST(RunEndFlowE2E, AVideoClosedEarlyCanBeTriedAgainInTheSameOffer) {
    GameSession s;
    ScriptedVideos* videos = nullptr;
    ASSERT_TRUE(bootWithVideos(s, videos));
    s.skipMenuHints();
    lib::Promise offer = s.ui().showContinueDialog();
    game::VGameOverDialog* dialog = nullptr;
    ASSERT_TRUE(s.waitFor([&] { return (dialog = s.dialogShown<game::VGameOverDialog>()) != nullptr; }, 1));
    ASSERT_TRUE(s.waitFor([&] { return dialog->playOnVideo()->enabled(); }, 1));
    s.wait(0.3);
    ASSERT_TRUE(s.tap(dialog->playOnVideo()));
    videos->closeEarly();
    s.wait(0.2);
    EXPECT_TRUE(offer.isPending()) << "no reward for a video closed early";
    ASSERT_TRUE(dialog->playOnVideo()->enabled()) << "the video can be tried again";
    ASSERT_TRUE(s.tap(dialog->playOnVideo()));
    // Both viewings are counted, the one closed early and the one now running.
    EXPECT_EQ(videos->shown, 2);
    videos->complete();
    s.wait(0.2);
    EXPECT_TRUE(offer.isFulfilled());
    // Two viewings give one action, since the one closed early earns nothing.
    EXPECT_EQ(premiumVideoActions(s), 1);
}

// Every dialog a run opens goes with it. The HUD's pause button while the runner falls or
// while the continue offer counts down starts no second flow, nothing is left over the results,
// and the next run plays with no dialog (nor its dimming) over the pitch.
TEST(RunEndFlowE2E, APauseDuringTheFallOrTheOfferLeavesNoDialogBehind) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    s.skipMenuHints();
    auto* layer = s.main().gameAssets()->displayRoot()->layerDialogs;
    // Counts the prompts the layer holds, wherever they lie in its stack, so a prompt hidden
    // behind another dialog is found as well. The comparison yields 0 or 1, which is added for
    // each view.
    auto promptsOpen = [&] {
        int n = 0;
        for (lib::Container* view : layer->views()) n += dynamic_cast<lib::VMiniGameDialogConfirm*>(view) != nullptr;
        return n;
    };
    // Three separate conditions are needed: no dialog on top, no view left in the layer, and the
    // overlay hidden. An overlay that stayed visible after its dialog had gone would fail the last
    // one alone.
    auto nothingOverTheRun = [&] {
        return s.topDialog() == nullptr && layer->views().empty() && !layer->overlay()->visible();
    };
    struct Case {
        const char* name;
        bool story;        // World Cup match 2, else a quick match
        bool duringOffer;  // the pause comes while the offer counts down, else while falling
    };
    const std::vector<Case> cases = {
        {"quick match, pause while falling", false, false},
        {"quick match, pause during the offer", false, true},
        {"World Cup match 2, pause during the offer", true, true},
        {"World Cup match 2, pause while falling", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives are filled up before each case, so that a life lost in an earlier case cannot keep
        // this match from starting.
        G::member->lives = game::Member::MAX_LIVES();
        s.ui().showMenu();
        s.wait(1);
        if (c.story) {
            // Matches count from 0, so World Cup match 2 is number 1, and level 1 has to be
            // unlocked before it is opened.
            G::member->unlockedLevel = 1;
            game::VWorldCupMatchBeginDialog* begin = s.openMatch(1);
            ASSERT_NE(begin, nullptr);
            ASSERT_TRUE(s.tap(begin->start()));
        } else {
            ASSERT_TRUE(s.tap(s.ui().mainMenu()->arcade));
        }
        // The runner can exist before its HUD is on screen. Both are waited for, because the pause
        // button belongs to the HUD.
        ASSERT_TRUE(s.waitFor([&] { return G::runner() && s.ui().gui && GameSession::shown(s.ui().gui); }, 20));
        s.wait(1);
        // The run has to start with nothing over it, or a dialog found later could not be blamed
        // on the pause.
        ASSERT_TRUE(nothingOverTheRun());
        // The runner is killed by hand, so the fall begins at a known moment and the pause below
        // can be placed exactly within it.
        G::runner()->die(2);

        if (!c.duringOffer) {
            ASSERT_TRUE(s.tap(s.ui().gui->pause()));
            lib::VMiniGameDialogConfirm* prompt = nullptr;
            ASSERT_TRUE(
                s.waitFor([&] { return (prompt = s.dialogShown<lib::VMiniGameDialogConfirm>()) != nullptr; }, 1));
            // Two seconds are left for the offer to push in. The same prompt, compared by pointer,
            // must still be the shown dialog afterwards.
            s.wait(2);
            EXPECT_EQ(s.dialogShown<lib::VMiniGameDialogConfirm>(), prompt) << "the offer waits for the answer";
            // Rejecting the prompt means staying in the run, so the interrupted death goes on and
            // the continue offer appears next.
            ASSERT_TRUE(s.tap(prompt->reject()));
        }
        game::VGameOverDialog* offer = nullptr;
        ASSERT_TRUE(s.waitFor([&] { return (offer = s.dialogShown<game::VGameOverDialog>()) != nullptr; }, 3));
        if (c.duringOffer) {
            s.ui().gui->pause()->click();  // the button, reachable or not
            // The pause gets time to open something before the checks. The offer is then compared
            // by pointer, and the whole layer is searched for prompts, since one could sit
            // underneath the offer.
            s.wait(0.7);
            EXPECT_EQ(s.dialogShown<game::VGameOverDialog>(), offer) << "the offer stays the only flow";
            EXPECT_EQ(promptsOpen(), 0);
        }
        // Nine seconds cover the 8 s countdown with some margin, so the offer ends unanswered and
        // the run goes to its results.
        s.wait(9);  // the countdown runs out

        if (c.story) {
            game::VWorldCupMatchEndDialog* end = nullptr;
            ASSERT_TRUE(
                s.waitFor([&] { return (end = s.dialogShown<game::VWorldCupMatchEndDialog>()) != nullptr; }, 3));
            EXPECT_EQ(promptsOpen(), 0) << "no prompt behind the results";
            // The replay button becomes visible later than the dialog itself, so it has its own
            // wait before the tap.
            ASSERT_TRUE(s.waitFor([&] { return GameSession::shown(end->replay()); }, 4));
            ASSERT_TRUE(s.tap(end->replay()));
        } else {
            ASSERT_TRUE(s.waitFor([&] { return s.ui().arcade() && GameSession::shown(s.ui().arcade()); }, 3));
            EXPECT_EQ(promptsOpen(), 0) << "no prompt behind the results";
            // Both branches start the next run from their results screen, without passing through
            // the menu, which would be a chance for leftovers to be cleared.
            ASSERT_TRUE(s.tap(s.ui().arcade()->play()));
        }
        ASSERT_TRUE(s.waitFor([&] { return G::runner() && s.ui().gui && GameSession::shown(s.ui().gui); }, 20));
        s.wait(1);
        // Fetched for the failure message below, which names the type of the dialog found on top,
        // or "none" when just the overlay or a covered view remained.
        lib::VMiniGameDialog* over = s.topDialog();
        EXPECT_TRUE(nothingOverTheRun()) << "the next run plays with nothing over it: " << layer->views().size() << " "
                                         << (over ? typeid(*over).name() : "none");
        // Its pause button is reachable and leaves the run.
        ASSERT_TRUE(s.tap(s.ui().gui->pause()));
        lib::VMiniGameDialogConfirm* leave = nullptr;
        ASSERT_TRUE(s.waitFor([&] { return (leave = s.dialogShown<lib::VMiniGameDialogConfirm>()) != nullptr; }, 1));
        ASSERT_TRUE(s.tap(leave->accept()));
        // Accepting the prompt ends the run, which shows as the runner becoming null. The next
        // case relies on it, because it waits for a runner of its own.
        ASSERT_TRUE(s.waitFor([&] { return G::runner() == nullptr; }, 2));
        s.wait(1);
        EXPECT_TRUE(nothingOverTheRun());
    }
}

// The results are opened directly with a made-up score, so no run is needed. The stored best is
// set first and already includes the score of a record run: 6000 against a best of 6000 is the new
// best. A score therefore shares when it reaches the stored best, as 5000 of 5000 does, while 4000
// of 5000 does not.
TEST(RunEndFlowE2E, TheArcadeResultsShareOnlyABestScore) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    s.skipMenuHints();
    RecordingSocial social;
    // Calls made through G::social now land in the recorder, which the test owns and can question
    // by name.
    G::social = &social;
    struct Case {
        const char* name;
        std::uint32_t best;
        std::uint32_t score;
        bool shares;
    };
    // A guest has no friends to beat: a best score leads to the high-score share.
    for (const Case& c : {Case{"below the best", 5000, 4000, false}, Case{"equal to the best", 5000, 5000, true},
                          Case{"a new best", 6000, 6000, true}}) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the cases, so its calls are cleared; otherwise the share of
        // one case would still be found in the next.
        social.calls.clear();
        G::member->arcadeHighScore = c.best;
        lib::Promise shown = s.ui().showArcade(game::LevelScore(false, c.score, 10, 0, 0));
        ASSERT_TRUE(s.waitFor([&] { return !shown.isPending(); }, 3));
        s.wait(0.1);
        const auto& ranking = s.ui().arcade()->list()->items();
        EXPECT_TRUE(ranking && !ranking->empty()) << "the ranking is shown";
        EXPECT_EQ(social.has("shareScore"), c.shares);
        EXPECT_FALSE(social.has("shareFriendBeaten"));
        // Opening the results reads the stored best and must not write it, neither for a lower
        // score nor for an equal one.
        EXPECT_EQ(G::member->arcadeHighScore, c.best);
    }
}

// One session is booted three times, and the cases depend on that order: what a boot stores
// decides what the next one shows. Each boot is checked at two moments, shortly before and shortly
// after the follow-ups are due.
TEST(RunEndFlowE2E, TheRankingCheckAndTheAdsFollowOnlyOnceTheHomeHintIsLearnt) {
    GameSession s;
    CountingAds* ads = nullptr;
    auto boot = [&] {
        return s.boot({}, [&](game::CMain& main) {
            // Each boot builds a new ads service and points `ads` at it, so `startups` counts for
            // that boot alone and begins at 0.
            auto service = std::make_unique<CountingAds>();
            ads = service.get();
            main.external().ads->addService(std::move(service));
        });
    };
    struct Case {
        const char* name;
        bool rankingDialog;
        int startups;
    };
    // The same storage each time: the first boot learns the "home" hint, the second sees the
    // guest's (empty) ranking for the first time, the third sees it unchanged.
    const std::vector<Case> cases = {
        {"first start: no follow-ups", false, 0},
        {"a first ranking: its dialog, then the ads", true, 1},
        {"an unchanged ranking: the ads at once", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(boot());  // ready() plus 1 s
        // Boot already includes 1 s, so this makes about 1.9 s, just short of the 2 s at which the
        // follow-ups begin; the 0.6 s further down leads to about 2.5 s, past that point.
        s.wait(0.9);
        EXPECT_EQ(ads->startups, 0) << "nothing before 2 s";
        EXPECT_EQ(s.dialogShown<game::VWorldCupRankingDialog>(), nullptr);
        s.wait(0.6);
        EXPECT_EQ(s.dialogShown<game::VWorldCupRankingDialog>() != nullptr, c.rankingDialog);
        EXPECT_EQ(ads->startups, c.startups);
        // The hints are marked as learnt only after the checks, so the first case still sees a
        // profile without the "home" hint and the later ones start with it stored.
        s.skipMenuHints();
        s.wait(0.2);
    }
}

// The stand-alone server has no friends for a guest, so the beaten friend comes in a ranking
// made here, as the rankings hand it over.
TEST(RunEndFlowE2E, ABeatenFriendIsAnnouncedAndTheShareClosesTheDialog) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    s.skipMenuHints();
    RecordingSocial social;
    G::social = &social;
    // An id is all these people need: the recorder writes it into the share call, which is how the
    // beaten friend is recognised below.
    auto person = [](const char* id) {
        auto f = std::make_shared<lib::FacebookFriend>();
        f->id = id;
        return f;
    };
    // The own entry carries the score of the run, 6000, and the other one lies below it at 5500,
    // so the pair fits a friend who has just been beaten.
    auto me = std::make_shared<lib::FacebookRankingItem>(person("me"), 6000);
    auto other = std::make_shared<lib::FacebookRankingItem>(person("42"), 5500);
    const game::LevelScore score(false, 6000, 10, 0, 0);

    struct Case {
        const char* name;
        bool withMe, withBeaten, announced;
    };
    for (const Case& c : {Case{"no one beaten", true, false, false}, Case{"no own entry", false, true, false},
                          Case{"a friend beaten", true, true, true}}) {
        SCOPED_TRACE(c.name);
        // The list holds both entries in all three cases. What varies is whether the ranking also
        // names the player's own entry and the beaten friend; the dialog needs both, so a missing
        // one must keep it away.
        auto ranking = std::make_shared<lib::FacebookRanking>(
            std::make_shared<lib::FacebookRankingList>(lib::FacebookRankingList{me, other}));
        if (c.withMe) ranking->me = me;
        if (c.withBeaten) ranking->friendBeaten = other;
        s.ui().showFriendBeaten(score, nullptr, ranking);
        game::VFriendBeatenDialog* dialog = nullptr;
        // The result is kept instead of asserted because two of the cases expect no dialog; those
        // wait out the whole second to show that none comes.
        const bool shown =
            s.waitFor([&] { return (dialog = s.dialogShown<game::VFriendBeatenDialog>()) != nullptr; }, 1);
        EXPECT_EQ(shown, c.announced);
        if (!shown) continue;
        ASSERT_TRUE(s.waitFor([&] { return GameSession::shown(dialog->share()); }, 3));
        s.wait(1.5);  // its animation
        ASSERT_TRUE(s.tap(dialog->share()));
        s.wait(0.5);
        // The whole list is compared, so a second share or another call would fail as well. It
        // needs no clearing between cases, because a single case reaches this line.
        EXPECT_EQ(social.calls, std::vector<std::string>{"shareFriendBeaten 6000 42"});
        EXPECT_EQ(s.dialogShown<game::VFriendBeatenDialog>(), nullptr);
    }
}

}
