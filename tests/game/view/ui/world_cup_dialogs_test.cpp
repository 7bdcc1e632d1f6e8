// The World Cup dialogs on the null renderer and the manual clock: each is made through the UI
// controller's dialog cache, set up, shown on the dialog stack and tapped through the stage.
#include <gtest/gtest.h>

#include "game/model/worldcup/world_cup_episode.hpp"
#include "game/model/worldcup/world_cup_level.hpp"
#include "game/view/ui/screen_fixture.hpp"
#include "game/view/ui/worldcup/v_friend.hpp"
#include "game/view/ui/worldcup/v_world_cup_balls_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_gate_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_gate_friends_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_begin_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_end_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_ranking_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_ranking_item.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/text/timer.hpp"
#include "platform/tween/timeline.hpp"
#include "support/game/ranking_entry.hpp"

namespace {

using namespace game;
using testing_support::ScreenTest;

// Checks the World Cup dialogs by what they show and which callback a tap reaches. A test gets a
// dialog from the UI controller's cache, fills it with setup(), and puts it on the stack with
// show(); callbacks made by ask() write their label to the shared `asked` log, whose order is then
// compared. Because dialogs are cached, a test that opens one twice also checks that setup()
// replaces the earlier contents. The match end tests add a timeline, which they step frame by
// frame on the manual clock.
class GameWorldCupDialogs : public ScreenTest {
protected:
    // Expects a dialog that has been through setup(). The size is given before the dialog goes on
    // the stack, and the settling comes last so that taps and checks find it in place.
    void show(lib::VMiniGameDialog* dialog, float w, float h) {
        dialog->resize(w, h);
        world.ui.showDialog(dialog);
        world.settle();
    }
    std::shared_ptr<lib::FacebookRankingItem> entry(const std::string& name, double score, unsigned position) {
        return testing_support::rankingEntry(name, score, position);
    }
    std::vector<std::string> asked;
    // The label is captured by value because the callback runs at a later tap, long after this
    // parameter is gone.
    std::function<void()> ask(std::string what) {
        return [this, what] { asked.push_back(what); };
    }
};

TEST_F(GameWorldCupDialogs, GateTokenTagsAndButtons) {
    struct Case {
        std::uint32_t year;
        const char* tokens;
    };
    for (const Case& c : {Case{2018, "10,000"}, Case{2022, "40,000"}}) {
        SCOPED_TRACE(c.year);
        auto* dialog = world.ui.getDialog<VWorldCupGateDialog>();
        // The callbacks go in as invite, bucks, tokens but are tapped as bucks, tokens, invite, so
        // two swapped ones would show up in the log.
        dialog->setup({std::make_shared<WorldCupEpisode>(c.year, false), ask("invite"), ask("bucks"), ask("tokens")});
        show(dialog, 600, 800);
        EXPECT_EQ(dialog->tokensButton()->tag()->label()->text(), c.tokens);
        EXPECT_EQ(dialog->bucksButton()->tag()->label()->text(), "9");
        EXPECT_EQ(dialog->title()->text(), world.lang.t("wc.unlock.title", lib::Json{{"year", c.year}}));
        asked.clear();
        world.tapOn(*dialog->bucksButton());
        world.tapOn(*dialog->tokensButton());
        world.tapOn(*dialog->askButton());
        EXPECT_EQ(asked, (std::vector<std::string>{"bucks", "tokens", "invite"}));
        // The next pass sets up and shows the dialog again, so this opening is taken off the stack
        // first.
        world.ui.hideDialog(dialog);
        world.settle();
    }
}

// An episode that is already open has nothing to sell: its buttons call nothing.
TEST_F(GameWorldCupDialogs, GateOfAnOpenEpisodeSellsNothing) {
    auto* dialog = world.ui.getDialog<VWorldCupGateDialog>();
    // The second argument marks the episode as open; the callbacks are still supplied, so an empty
    // log shows that the dialog itself holds them back.
    dialog->setup({std::make_shared<WorldCupEpisode>(2018, true), ask("invite"), ask("bucks"), ask("tokens")});
    show(dialog, 600, 800);
    world.tapOn(*dialog->bucksButton());
    world.tapOn(*dialog->tokensButton());
    world.tapOn(*dialog->askButton());
    EXPECT_TRUE(asked.empty());
}

TEST_F(GameWorldCupDialogs, GateFriendsSlots) {
    auto episode = std::make_shared<WorldCupEpisode>(2018, false);
    // One friend of three has answered: slot 0 is drawn in full colour, slots 1 and 2 as a black
    // key at 0.7 alpha.
    episode->friend1 = "f1";
    auto* dialog = world.ui.getDialog<VWorldCupGateFriendsDialog>();
    dialog->setup({episode, ask("invite")});
    show(dialog, 600, 800);
    const auto& slots = dialog->friends();
    EXPECT_TRUE(slots[0]->filled());
    EXPECT_FLOAT_EQ(slots[0]->key()->alpha(), 1.0f);
    EXPECT_EQ(slots[0]->key()->color(), 0xFFFFFFu);
    for (int i : {1, 2}) {
        EXPECT_FALSE(slots[static_cast<std::size_t>(i)]->filled());
        EXPECT_FLOAT_EQ(slots[static_cast<std::size_t>(i)]->key()->alpha(), 0.7f);
        EXPECT_EQ(slots[static_cast<std::size_t>(i)]->key()->color(), 0x000000u);
    }
    world.tapOn(*slots[2]);  // a dimmed slot asks like the button
    // A filled slot invites as well, which together with the dimmed slot and the button makes
    // three entries.
    world.tapOn(*slots[0]);
    world.tapOn(*dialog->askButton());
    EXPECT_EQ(asked, (std::vector<std::string>{"invite", "invite", "invite"}));
}

TEST_F(GameWorldCupDialogs, RankingPaddedToSix) {
    struct Case {
        std::size_t given, rows;
    };
    // Six is a minimum and not a limit: 2 entries gain 4 blanks, while 8 stay 8 with none added.
    for (const Case& c : {Case{0, 6}, Case{2, 6}, Case{8, 8}}) {
        SCOPED_TRACE(c.given);
        auto list = std::make_shared<lib::FacebookRankingList>();
        for (std::size_t i = 0; i < c.given; ++i) list->push_back(entry("f" + std::to_string(i), 10, unsigned(i + 1)));
        auto* dialog = world.ui.getDialog<VWorldCupRankingDialog>();
        dialog->setup({ask("invite")});
        dialog->setupRanking(list);
        EXPECT_EQ(list->size(), c.rows);  // the ranking's own list is padded
        EXPECT_EQ(dialog->ranking()->items()->size(), c.rows);
        std::size_t empty = 0;
        // The padding consists of null pointers, so code walking a ranking after setupRanking()
        // has to test each entry before using it.
        for (const auto& e : *list) empty += e ? 0 : 1;
        EXPECT_EQ(empty, c.rows - c.given);
    }
}

TEST_F(GameWorldCupDialogs, RankingRowsAndTaps) {
    auto list = std::make_shared<lib::FacebookRankingList>();
    // The score is a level counted from zero, so 41 is shown as level 42.
    list->push_back(entry("Ann", 41, 1));
    auto* dialog = world.ui.getDialog<VWorldCupRankingDialog>();
    dialog->setup({ask("invite")});
    dialog->setupRanking(list);
    show(dialog, 600, 800);
    auto* first = dynamic_cast<VWorldCupRankingItem*>(dialog->ranking()->getItemRenderer(0));
    auto* blank = dynamic_cast<VWorldCupRankingItem*>(dialog->ranking()->getItemRenderer(1));
    // A renderer of another type would make the cast null; stopping here keeps the lines below
    // from dereferencing it.
    ASSERT_TRUE(first && blank);
    EXPECT_EQ(first->username()->text(), "1. Ann");
    EXPECT_EQ(first->score()->text(), world.lang.t("lib.general.level") + " 42");
    EXPECT_EQ(blank->username()->text(), world.lang.t("lib.fb.invite"));
    EXPECT_FALSE(blank->score()->visible());
    world.tapOn(*first);
    world.tapOn(*blank);
    // The friend's row and the blank one both lead to the single callback given to setup(), so the
    // count alone is enough.
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(GameWorldCupDialogs, MatchBeginShowsTheLevelAndPlays) {
    // Level index 6 is titled 7, the quarter-final stage picks the text wc.match.3, and 57 appears
    // as the match minute.
    auto level = std::make_shared<WorldCupLevel>(6, 2014, WorldCupLevel::MATCH_QUARTERS, "br", "en", 57);
    auto* dialog = world.ui.getDialog<VWorldCupMatchBeginDialog>();
    dialog->setup({level, ask("invite"), ask("play")});
    show(dialog, 600, 800);
    EXPECT_EQ(dialog->title()->text(), world.lang.t("lib.general.level") + " 7");
    EXPECT_EQ(dialog->match()->text(), world.lang.t("wc.match.3") + "\n57'");
    EXPECT_EQ(dialog->flagR()->texture(), world.theme().picture("en", "flags"));
    EXPECT_FLOAT_EQ(dialog->start()->w(), 500);
    // This dialog has no opening animation, so a caller of play() must be ready for a null
    // timeline.
    EXPECT_EQ(dialog->play(), nullptr);
    // The carousel starts with four invitation tiles; the first tap on one asks, a second on
    // the selected one does not.
    EXPECT_EQ(dialog->ranking()->items()->size(), 4u);
    world.tapOn(*dialog->ranking()->getItemRenderer(1));
    world.tapOn(*dialog->ranking()->getItemRenderer(1));
    world.tapOn(*dialog->start());
    EXPECT_EQ(asked, (std::vector<std::string>{"invite", "play"}));
    // A ranking of one friend shows that friend and three invitations.
    auto list = std::make_shared<lib::FacebookRankingList>();
    list->push_back(entry("Bo", 900, 1));
    dialog->setupRanking(list);
    EXPECT_EQ(dialog->ranking()->items()->size(), 4u);
    // Tile 1 was selected by the taps above; a new ranking drops that selection, so the choice
    // does not carry over to a different entry.
    EXPECT_EQ(dialog->ranking()->selectedIndex(), -1);
}

// Adds what the animated result dialog needs: a prepared dialog, a fixed score, and a clock
// helper. The animation tests run openEnd(), showDialog(), play() and then runTo(), in that order.
class GameMatchEnd : public GameWorldCupDialogs {
protected:
    // Sets up and sizes the dialog but does not show it, so that static contents can be checked
    // alone. Since the dialog comes from the cache, finish the checks on one result before calling
    // this again.
    VWorldCupMatchEndDialog* openEnd(LevelScore score, bool replaying = false) {
        auto* dialog = world.ui.getDialog<VWorldCupMatchEndDialog>();
        auto level = std::make_shared<WorldCupLevel>(2, 2014, WorldCupLevel::MATCH_POOL, "br", "cm", 20);
        dialog->setup({level, score, replaying, ask("invite"), ask("continue"), ask("replay")});
        dialog->resize(600, 800);
        return dialog;
    }
    // The amounts are fixed so that the final counters are known: the score ends at 980 and the
    // tokens at 57 + 150 = 207.
    static LevelScore score(bool success, std::uint32_t stars) {
        LevelScore s;
        s.success = success;
        s.score = 980;
        s.tokens = 57;
        s.endBonusTokens = 150;
        s.stars = stars;
        return s;
    }
    // Advances the manual clock in frames of 1/100 s up to `seconds` after the timeline's
    // start (it starts 0.5 s after play()); `clock` counts the frames run so far.
    void runTo(double& clock, double seconds) {
        // Times count from the timeline's start, half a second after play(), so 0.5 is added to
        // get frames since play(). From clock = -0.5 to 0.40 that is 90 frames; going on to 0.70
        // takes 30 more. Rounding avoids losing a frame to a product just under a whole number.
        const long target = std::lround((seconds + 0.5) * 100);
        long done = std::lround((clock + 0.5) * 100);
        for (; done < target; ++done) world.frame(0.01);
        // Stores the time actually reached in whole frames, so successive calls do not add up
        // rounding errors. A target already passed runs no frame and leaves the clock where it
        // was.
        clock = static_cast<double>(done) / 100 - 0.5;
    }
};

TEST_F(GameMatchEnd, TimelineWithThreeStars) {
    auto* dialog = openEnd(score(true, 3));
    world.ui.showDialog(dialog);
    auto timeline = dialog->play();
    ASSERT_TRUE(timeline);
    // Starting poses: the player grows from 0 to 1, while the goal shrinks from 3 to 1.
    EXPECT_FLOAT_EQ(dialog->image()->scaleX(), 0);
    EXPECT_FLOAT_EQ(dialog->goal()->scaleX(), 3);
    double t = -0.5;  // the timeline starts half a second after play()
    struct Check {
        double at;
        float player, goal;
        std::array<float, 3> starAlpha;
        float bonusScale;
    };
    // At the end of each step (steps: 0-0.4 player, 0.4-0.7 goal, 0.7/1.0/1.3 stars,
    // 1.7-2.1 bonus in, 2.8-3.2 bonus out).
    const std::vector<Check> checks = {
        {0.40, 1, 3, {0, 0, 0}, 0}, {0.70, 1, 1, {0, 0, 0}, 0}, {1.00, 1, 1, {1, 0, 0}, 0},
        {1.60, 1, 1, {1, 1, 1}, 0}, {2.10, 1, 1, {1, 1, 1}, 1}, {3.30, 1, 1, {1, 1, 1}, 0},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.at);
        runTo(t, c.at);
        EXPECT_NEAR(dialog->image()->scaleX(), c.player, 0.05);
        EXPECT_NEAR(dialog->goal()->scaleX(), c.goal, 0.05);
        // The six images are two sets of three: 0 to 2 stay visible even without stars, and 3 to 5
        // are the earned ones that fade in, hence the offset.
        for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(dialog->starImages()[3 + j]->alpha(), c.starAlpha[j], 0.05);
        EXPECT_NEAR(dialog->tokensBonus()->scaleX(), c.bonusScale, 0.02);
        // The score is still counting until 1.7 s, so the final number must not appear at the
        // earlier checks.
        if (c.at < 1.7) {
            EXPECT_NE(dialog->score()->label()->text(), "980");
        }
    }
    EXPECT_EQ(dialog->score()->label()->text(), "980");
    EXPECT_EQ(dialog->tokens()->label()->text(), "207");
}

TEST_F(GameMatchEnd, ZeroStarsSkipsTheStarStep) {
    auto* dialog = openEnd(score(true, 0));
    // With no stars earned only the first set is visible.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(dialog->starImages()[i]->visible(), i < 3);
    world.ui.showDialog(dialog);
    dialog->play();
    double t = -0.5;
    // One frame before the bonus step. Leaving out the stars must not pull that step forward, and
    // the score, counting evenly for one second from 0.7 s, has covered 0.99 of its way.
    runTo(t, 1.69);
    EXPECT_NEAR(dialog->tokensBonus()->scaleX(), 0, 0.01);  // step 5 still waits for 1.7 s
    EXPECT_EQ(dialog->score()->label()->text(), "970");     // floor(0.99 x 980)
    runTo(t, 2.11);
    EXPECT_NEAR(dialog->tokensBonus()->scaleX(), 1, 0.02);
    runTo(t, 3.3);
    EXPECT_EQ(dialog->tokens()->label()->text(), "207");
}

TEST_F(GameMatchEnd, ButtonsByResult) {
    // After a first win the next button stands alone at 500 wide; when replaying, the two buttons
    // share the row at 260 each.
    auto* win = openEnd(score(true, 2));
    EXPECT_FALSE(win->replay()->visible());
    EXPECT_FLOAT_EQ(win->next()->w(), 500);
    EXPECT_EQ(win->tokensBonus()->label()->text(), world.lang.t("wc.levelBonus") + ": 150");
    auto* replaying = openEnd(score(true, 2), true);
    EXPECT_TRUE(replaying->replay()->visible());
    EXPECT_FLOAT_EQ(replaying->replay()->w(), 260);
    EXPECT_FLOAT_EQ(replaying->next()->w(), 260);

    auto* lost = openEnd(score(false, 0));
    world.ui.showDialog(lost);
    world.settle();
    EXPECT_FALSE(lost->next()->visible());
    EXPECT_TRUE(lost->replay()->visible());
    EXPECT_FLOAT_EQ(lost->replay()->w(), 500);
    EXPECT_TRUE(lost->failure()->visible());
    EXPECT_EQ(lost->failure()->text(), world.lang.t("wc.lost"));
    EXPECT_FALSE(lost->rewards()->visible());
    EXPECT_FALSE(lost->goal()->visible());
    // All six images are hidden on a defeat, including the three that a win without stars still
    // shows.
    for (auto* star : lost->starImages()) EXPECT_FALSE(star->visible());
    // A defeat runs only the player's step, and no counter.
    auto timeline = lost->play();
    double t = -0.5;
    runTo(t, 3.3);
    // The score record still carries 57 and 150 tokens; the label stays at 0 because a defeat
    // starts no counter.
    EXPECT_EQ(lost->tokens()->label()->text(), "0");
    world.tapOn(*lost->replay());
    EXPECT_EQ(asked, std::vector<std::string>{"replay"});
}

// Hiding the dialog mid-animation stops every tween: nothing moves or counts afterwards.
TEST_F(GameMatchEnd, HidingKillsTheAnimation) {
    auto* dialog = openEnd(score(true, 3));
    world.ui.showDialog(dialog);
    world.settle();
    auto timeline = dialog->play();
    double t = -0.5;
    // At 1.0 s the score is in mid-count and the bonus has not begun, so a tween left alive would
    // change at least one of the values saved next.
    runTo(t, 1.0);
    const std::string counted = dialog->score()->label()->text();
    const float bonus = dialog->tokensBonus()->scaleX();
    world.ui.hideDialog(dialog);
    // Checked with no frame in between: hiding has to kill the timeline at once, not on the next
    // update.
    EXPECT_TRUE(timeline->isKilled());
    // Well past the last step, which ends at 3.2 s, so every tween would have had time to finish.
    runTo(t, 4.0);
    EXPECT_EQ(dialog->score()->label()->text(), counted);
    EXPECT_FLOAT_EQ(dialog->tokensBonus()->scaleX(), bonus);
    EXPECT_NE(dialog->tokens()->label()->text(), "207");
}

TEST_F(GameWorldCupDialogs, LivesDialogAtSevenAndTwo) {
    struct Case {
        std::uint32_t lives;
        bool buyEnabled;
        std::string buyLabel;
        std::string countdown;
    };
    // The buy button offers what is missing to seven: 7 - 7 = 0 leaves it visible but disabled, 7
    // - 2 = 5 enables it. With all lives present the countdown reads 00:00 although a start time
    // is set.
    const std::vector<Case> cases = {
        {7, false, world.lang.t("wc.balls.purchase", lib::Json{{"balls", 0}}), "00:00"},
        {2, true, world.lang.t("wc.balls.purchase", lib::Json{{"balls", 5}}), "13:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        profile->lives = c.lives;
        // The period is 15 minutes, so 14:00 is left; less 0.8 s that is 839.2 s, shown as 13:59
        // because the seconds are cut off, not rounded.
        profile->liveTimerStart = now() - 60000;  // a minute into the refill period
        auto* dialog = world.ui.getDialog<VWorldCupBallsDialog>();
        dialog->setup({profile.get(), false, 0, ask("invite"), ask("buy")});
        show(dialog, 600, 700);
        EXPECT_TRUE(dialog->buyButton()->visible());
        EXPECT_EQ(dialog->buyButton()->enabled(), c.buyEnabled);
        EXPECT_EQ(dialog->buyButton()->label()->text(), c.buyLabel);
        EXPECT_EQ(dialog->buyButton()->tag()->label()->text(), "3");
        EXPECT_EQ(dialog->askButton()->label()->text(), world.lang.t("lib.fb.ask"));
        EXPECT_EQ(dialog->text()->text(), world.lang.t("wc.balls.next") + ":");
        // 14 minutes left at the set-up, less the 0.8 s the dialog has been on screen.
        EXPECT_EQ(dialog->timerText()->text(), c.countdown);
        world.ui.hideDialog(dialog);
        world.settle();
    }
}

TEST_F(GameWorldCupDialogs, LivesCountdownRunsAndStopsWhenHidden) {
    profile->lives = 0;
    profile->liveTimerStart = now();
    auto* dialog = world.ui.getDialog<VWorldCupBallsDialog>();
    dialog->setup({profile.get(), false, 0, ask("invite"), ask("buy")});
    show(dialog, 600, 700);
    // With no lives left an extra line comes before the usual countdown caption.
    EXPECT_EQ(dialog->text()->text(), world.lang.t("wc.balls.none") + "\n" + world.lang.t("wc.balls.next") + ":");
    const double start = dialog->timer()->ms();
    // The tolerance of a second covers the time that passed while show() settled.
    EXPECT_NEAR(start, 900000, 1000);
    // Ten frames of one second each, which must take 10,000 ms off the timer.
    world.frames(10, 1.0);
    EXPECT_NEAR(dialog->timer()->ms(), start - 10000, 1000);
    world.tapOn(*dialog->buyButton());
    world.tapOn(*dialog->askButton());
    EXPECT_EQ(asked, (std::vector<std::string>{"buy", "invite"}));
    const std::string shown = dialog->timerText()->text();
    world.ui.hideDialog(dialog);
    // Hiding drops the timer itself, so timer() must not be dereferenced afterwards; the text
    // widget remains and keeps its last value.
    EXPECT_EQ(dialog->timer(), nullptr);
    world.frames(10, 1.0);
    EXPECT_EQ(dialog->timerText()->text(), shown);
}

TEST_F(GameWorldCupDialogs, LivesDialogFreeMode) {
    profile->lives = 0;
    auto* dialog = world.ui.getDialog<VWorldCupBallsDialog>();
    // The third argument is the number of free balls: in this mode the buy button disappears and
    // the ask button offers those 5, here wired to "share".
    dialog->setup({profile.get(), true, 5, ask("share"), ask("buy")});
    show(dialog, 600, 700);
    EXPECT_FALSE(dialog->buyButton()->visible());
    EXPECT_EQ(dialog->askButton()->label()->text(), world.lang.t("wc.balls.free", lib::Json{{"balls", 5}}));
    EXPECT_EQ(dialog->picture()->texture(), world.theme().picture("player_defeat", "dialogs"));
    world.tapOn(*dialog->askButton());
    EXPECT_EQ(asked, std::vector<std::string>{"share"});

    // The same cached dialog opened again: an earlier opening's overlay choice is gone.
    world.ui.hideDialog(dialog);
    world.settle();
    // Set to the opposite of the expected result, so the check below passes only if setup() really
    // resets it.
    dialog->modal = true;
    dialog->setup({profile.get(), false, 0, ask("invite"), ask("buy")});
    EXPECT_FALSE(dialog->modal);
}

}

namespace {

// A cleanup (before a reuse, or from dispose) stops the animation as hiding does.
TEST_F(GameMatchEnd, CleanupKillsTheAnimation) {
    auto* dialog = openEnd(score(true, 3));
    world.ui.showDialog(dialog);
    auto timeline = dialog->play();
    double t = -0.5;
    // Halfway through the player's step of 0 to 0.4 s, so the scale is still moving when the
    // cleanup comes.
    runTo(t, 0.2);
    // Called while the dialog is still on the stack, so it is the cleanup and not the hiding that
    // has to stop the timeline.
    dialog->cleanup();
    EXPECT_TRUE(timeline->isKilled());
    const float player = dialog->image()->scaleX();
    // A tween still running would have brought the player to full size by 0.4 s.
    runTo(t, 1.0);
    EXPECT_FLOAT_EQ(dialog->image()->scaleX(), player);
}

}
