// The screen flow around the World Cup in the booted game: which row the list is centred on
// and which hint starts there, the header's mode along each road, the lives refill, and what a
// finished match reveals on the list.
#include <gtest/gtest.h>

#include "game/controller/c_level.hpp"
#include "game/controller/c_world_cup.hpp"
#include "game/model/level/level.hpp"
#include "game/model/level/level_score.hpp"
#include "game/model/member.hpp"
#include "game/model/worldcup/world_cup_episode.hpp"
#include "game/model/worldcup/world_cup_item.hpp"
#include "game/model/worldcup/world_cup_level.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/main/v_main_menu.hpp"
#include "game/view/ui/main/v_purchase_balls_button.hpp"
#include "game/view/ui/main/v_tab_button.hpp"
#include "game/view/ui/shop/v_shop.hpp"
#include "game/view/ui/worldcup/v_world_cup.hpp"
#include "game/view/ui/worldcup/v_world_cup_balls_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_gate_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_begin_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_end_dialog.hpp"
#include "lib/portal/member.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/controls/tab_set.hpp"
#include "support/game/flow_recorders.hpp"
#include "support/game/game_session.hpp"

using game::G;
using testing_support::GameSession;
using testing_support::RecordingSocial;
using testing_support::RecordingTutorial;

namespace {

// A header without a type gives an empty string, so a comparison simply fails instead of reading
// an empty optional.
std::string headerType(GameSession& s) { return s.ui().main->header->type().value_or(""); }

// The rows run from the newest match at index 0 down to level 0 in the last row, so the row above
// index i is i - 1 and comes later in the story. Gate rows stand in the same list and have an
// episode instead of a level.
const std::vector<std::shared_ptr<game::WorldCupItem>>& rows(GameSession& s) {
    return s.ui().worldCup()->current().matches;
}

// Gate rows are skipped by the null check on their level. Level 0 is a real match, so a missing
// level is reported as -1 and callers check for a row of at least 0.
int rowOfLevel(GameSession& s, std::uint32_t levelId) {
    const auto& matches = rows(s);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (matches[i]->level && matches[i]->level->id == levelId) return static_cast<int>(i);
    }
    return -1;
}

// The first match of a World Cup year, from the schedule as the list shows it.
std::uint32_t firstLevelOf(std::uint32_t year) {
    // The generated schedule runs from oldest to newest, the reverse of the rows on screen, so the
    // first hit is the opening match of that year.
    for (const game::WorldCupItem& item : G::cworldcup->generateWorldCupItems()) {
        if (item.level && item.level->worldcup == year) return item.level->id;
    }
    // The function returns a value, which rules out a fatal ASSERT here; the failure is recorded
    // and 0 is returned, so the test goes on with level 0.
    ADD_FAILURE() << "no match in " << year;
    return 0;
}

// Whether the list stands centred on `row`: centring it there again moves nothing.
bool centredOn(GameSession& s, int row) {
    // The current offset is stored, the list is centred on the row, and both offsets are compared.
    // They can be compared exactly because centring on the same row gives the same position again.
    // The old offset is put back, so the check leaves the list where it was.
    lib::InfiniteList& list = *s.ui().worldCup()->list();
    const float before = list.content().y();
    list.centerAt(row);
    const float after = list.content().y();
    list.scrollTo(0, before);
    return before == after;
}

// Opens the list and returns once it can be inspected. `center` decides whether the list moves to
// the current step or stays where it is.
void showList(GameSession& s, bool center) {
    lib::Promise shown = s.ui().showWorldCup(center);
    ASSERT_TRUE(s.waitFor([&] { return !shown.isPending(); }, 3));  // the fades out and in
    s.frame();                                                      // the centring and the hint follow the shown screen
}

// A hint may leave hidden objects in the tutorial layer, so the children are checked for
// visibility and not merely counted.
bool tutorialOverlayShown(GameSession& s) {
    auto* layer = s.main().gameAssets()->displayRoot()->layerTutorial;
    for (std::size_t i = 0; i < layer->numChildren(); ++i) {
        if (GameSession::shown(layer->childAt(i))) return true;
    }
    return false;
}

// The profile is set by hand for each case and the list opened anew. The game's tutorial is
// replaced by a recorder for the table, so that the chosen hint and its target can be read without
// an overlay opening, and is put back for the last two checks, which need the real one.
TEST(WorldCupFlowE2E, TheListIsCentredOnTheCurrentStep) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    s.skipMenuHints();
    game::ITutorial* tutorial = G::tutorial;
    RecordingTutorial hints;
    G::tutorial = &hints;
    const std::uint32_t first2018 = firstLevelOf(2018);
    const std::uint32_t first2022 = firstLevelOf(2022);
    // Keeps level 10 well below the first match of 2018, so the case "ten levels in" does not come
    // near the gate.
    ASSERT_GT(first2018, 12u);

    struct Case {
        const char* name;
        std::uint32_t unlockedLevel;
        std::uint32_t episodeYear;  // 0: none
        std::uint32_t lives;
        bool center;
        std::int64_t level;  // the level on the centred row; -1: the first row; -2: no centring
        std::vector<std::string> hints;
    };
    const std::vector<Case> cases = {
        {"without centring (fresh profile)", 0, 0, 5, false, -2, {}},
        {"fresh profile: level 0, the last row", 0, 0, 5, true, 0, {"worldcup"}},
        {"ten levels in", 10, 0, 5, true, 10, {}},
        {"beyond the end: the first row", 100000, 0, 5, true, -1, {}},
        {"one gate passed", first2018 + 2, 2018, 5, true, first2018 + 2, {}},
        {"two gates passed", first2022, 2022, 5, true, first2022, {}},
        {"no lives, level 0: still the World Cup hint", 0, 0, 0, true, 0, {"worldcup"}},
        {"no lives elsewhere: the lives hint", 10, 0, 0, true, 10, {"balls"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G::member->unlockedLevel = c.unlockedLevel;
        // The flag tells whether the gate has been passed: true in this table, false for the
        // locked gate further down. Year 0 stands for a profile that has no episode yet.
        G::member->episode = c.episodeYear ? std::make_shared<game::WorldCupEpisode>(c.episodeYear, true) : nullptr;
        G::member->lives = c.lives;
        // The list is moved to its top first, or the position from the previous case could already
        // be the expected one. Before the first case there is no list to move.
        if (s.ui().worldCup()) s.ui().worldCup()->list()->scrollTo(0, 0);
        hints.hints.clear();
        showList(s, c.center);
        const int last = static_cast<int>(rows(s).size()) - 1;
        ASSERT_GT(last, 10);
        // Without centring, the fresh profile must not stand on its own step, the last row, which
        // is where the next case expects the very same profile.
        if (c.level == -2) {
            EXPECT_FALSE(centredOn(s, last));
        } else {
            // An unlocked level beyond the schedule, such as 100000, has no row of its own, so the
            // expected place is the top row, index 0.
            const int row = c.level == -1 ? 0 : rowOfLevel(s, static_cast<std::uint32_t>(c.level));
            ASSERT_GE(row, 0);
            EXPECT_TRUE(centredOn(s, row)) << "row " << row;
            if (c.level == 0) {
                EXPECT_EQ(row, last);
            }
            if (!c.hints.empty() && c.hints[0] == "worldcup") {
                ASSERT_EQ(hints.hints.size(), 1u);
                // The hint must point at the object that draws the centred row, so the addresses
                // are compared. The renderer is asked for after the list has been centred on that
                // row.
                const platform::DisplayObject* renderer = s.ui().worldCup()->list()->getItemRenderer(row);
                EXPECT_EQ(hints.hints[0].target, static_cast<const void*>(renderer));
            }
            if (!c.hints.empty() && c.hints[0] == "balls") {
                ASSERT_EQ(hints.hints.size(), 1u);
                const lib::Button* button = s.ui().main->header->balls;
                EXPECT_EQ(hints.hints[0].target, static_cast<const void*>(button));
            }
        }
        // The complete list of hints is compared, so a case with an empty list also proves that no
        // hint was started.
        EXPECT_EQ(hints.ids(), c.hints);
        EXPECT_EQ(headerType(s), game::VHeader::TYPE_WORLDCUP);
    }

    // At a gate still being unlocked the step is the gate row, not the first match behind it.
    {
        SCOPED_TRACE("at a locked gate");
        // The same level as the first match of 2018, but with the gate not yet passed. The level
        // alone would lead to the match row; the unfinished episode has to move the step to the
        // gate.
        G::member->unlockedLevel = first2018;
        G::member->episode = std::make_shared<game::WorldCupEpisode>(2018, false);
        G::member->lives = 5;
        s.ui().worldCup()->list()->scrollTo(0, 0);
        showList(s, true);
        int gate = -1;
        // A gate row is recognised by its episode, since it has no level that rowOfLevel could
        // search for.
        for (std::size_t i = 0; i < rows(s).size(); ++i) {
            if (rows(s)[i]->episode && rows(s)[i]->episode->year == 2018) gate = static_cast<int>(i);
        }
        ASSERT_GE(gate, 0);
        EXPECT_TRUE(rows(s)[static_cast<std::size_t>(gate)]->highlighted);
        EXPECT_TRUE(centredOn(s, gate)) << "row " << gate;
    }

    // The game's own tutorial with the shipped configuration has no free refill to offer:
    // nothing shows, the lives stay at 0.
    G::tutorial = tutorial;
    // Level 3 is chosen because level 0 would bring the World Cup hint even without lives; here
    // the lives hint is the one in question.
    G::member->unlockedLevel = 3;
    G::member->lives = 0;
    showList(s, true);
    EXPECT_FALSE(tutorialOverlayShown(s));
    EXPECT_EQ(G::member->lives, 0u);
    // ... while the World Cup hint of a first visit does show.
    s.main().tutorial->uncomplete("worldcup");
    // Back at level 0 with full lives, and with the hint no longer marked as learnt, the
    // conditions for the World Cup hint are met again. This also shows that the overlay check
    // above is able to find a hint.
    G::member->unlockedLevel = 0;
    G::member->lives = game::Member::MAX_LIVES();
    showList(s, true);
    EXPECT_TRUE(tutorialOverlayShown(s));
}

// The steps form one continuous walk and cannot be reordered: a closing step uses the dialog that
// the step before it stored in `gate` or `balls`, and the mode expected after closing is that of
// the screen underneath.
TEST(WorldCupFlowE2E, TheHeaderFollowsEachRoad) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    s.skipMenuHints();
    game::CUI& ui = s.ui();
    // Screen changes return a promise that settles after the fades, so waiting for it keeps the
    // next step from starting in the middle of a change.
    auto settle = [&](lib::Promise p) { EXPECT_TRUE(s.waitFor([&] { return !p.isPending(); }, 3)); };
    auto showShop = [&] { EXPECT_TRUE(s.waitFor([&] { return ui.shop() && GameSession::shown(ui.shop()); }, 3)); };
    game::VWorldCupGateDialog* gate = nullptr;
    game::VWorldCupBallsDialog* balls = nullptr;

    struct Step {
        const char* name;
        std::function<void()> act;
        const char* header;
        int shopTab = -1;  // the shop's selected tab, when it matters
    };
    const std::vector<Step> steps = {
        {"menu", [&] { settle(ui.showMenu()); }, game::VHeader::TYPE_MENU},
        {"World Cup list", [&] { settle(ui.showWorldCup()); }, game::VHeader::TYPE_WORLDCUP},
        {"gate dialog",
         [&] {
             ui.showWorldCupGate(std::make_shared<game::WorldCupEpisode>(2018, false));
             EXPECT_TRUE(s.waitFor([&] { return (gate = s.dialogShown<game::VWorldCupGateDialog>()) != nullptr; }, 2));
         },
         game::VHeader::TYPE_WORLDCUP_UNLOCK},
        {"gate dialog closed", [&] { ASSERT_TRUE(gate && s.tap(gate->close())); }, game::VHeader::TYPE_WORLDCUP},
        {"lives dialog",
         [&] {
             // The lives dialog is opened with no lives left, the state in which a refill has
             // something to fill.
             G::member->lives = 0;
             ui.showAddBalls();
             EXPECT_TRUE(
                 s.waitFor([&] { return (balls = s.dialogShown<game::VWorldCupBallsDialog>()) != nullptr; }, 2));
         },
         game::VHeader::TYPE_PURCHASE_BALLS},
        {"lives dialog closed", [&] { ASSERT_TRUE(balls && s.tap(balls->close())); }, game::VHeader::TYPE_WORLDCUP},
        {"back to the menu", [&] { settle(ui.showMenu()); }, game::VHeader::TYPE_MENU},
        {"shop button of the header: shirts",
         [&] {
             // The header's button gives no promise to wait for, so the shop's appearance on
             // screen is used as the sign that the change is done.
             ASSERT_TRUE(s.tap(ui.main->header->shop));
             showShop();
         },
         game::VHeader::TYPE_SHOP_DESIGNS, 1},
        {"tokens tab", [&] { ASSERT_TRUE(s.tap(ui.shop()->tabTokens())); }, game::VHeader::TYPE_SHOP, 3},
        {"shirts tab", [&] { ASSERT_TRUE(s.tap(ui.shop()->tabShirts())); }, game::VHeader::TYPE_SHOP_DESIGNS, 1},
        {"power-ups tab", [&] { ASSERT_TRUE(s.tap(ui.shop()->tabPowerups())); }, game::VHeader::TYPE_SHOP, 2},
        {"token shortage: tokens tab", [&] { settle(ui.showBuyTokens()); }, game::VHeader::TYPE_SHOP, 3},
        {"back tab: the menu",
         [&] {
             ASSERT_TRUE(s.tap(ui.shop()->backButton()));
             EXPECT_TRUE(s.waitFor([&] { return GameSession::shown(ui.mainMenu()); }, 3));
         },
         game::VHeader::TYPE_MENU},
        {"arcade results", [&] { settle(ui.showArcade(game::LevelScore(false, 10, 0, 0, 0))); },
         game::VHeader::TYPE_ARCADE},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // One more frame lets a tap that has no wait of its own, such as a tab or a close button,
        // take effect before the header is read.
        s.frame();
        EXPECT_EQ(headerType(s), step.header);
        // A value of -1 marks steps outside the shop or without interest in its tab; several of
        // them run before the shop has been opened at all.
        if (step.shopTab >= 0) {
            EXPECT_EQ(ui.shop()->tabSet()->selectedIndex(), step.shopTab);
        }
    }
}

// With 3 premium the refill is paid, leaving 0 premium and full lives. With 2 nothing is taken,
// the lives stay at 0 and the dialog remains open.
TEST(WorldCupFlowE2E, ALivesRefillCostsThreePremiumAndFillsTheLives) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    s.skipMenuHints();
    auto* dialogs = s.main().gameAssets()->displayRoot()->layerDialogs;
    struct Case {
        std::uint32_t premium;
        bool pays;
    };
    // The shortage last: it leaves the premium shop on its way.
    for (const Case& c : {Case{3, true}, Case{2, false}}) {
        SCOPED_TRACE("premium " + std::to_string(c.premium));
        G::member->lives = 0;
        s.main().account().premium = c.premium;
        s.ui().showAddBalls();
        game::VWorldCupBallsDialog* balls = nullptr;
        ASSERT_TRUE(s.waitFor([&] { return (balls = s.dialogShown<game::VWorldCupBallsDialog>()) != nullptr; }, 2));
        s.wait(0.5);
        ASSERT_TRUE(s.tap(balls->buyButton()));
        s.wait(0.5);
        EXPECT_EQ(s.main().account().premium, c.pays ? 0u : c.premium);
        EXPECT_EQ(G::member->lives, c.pays ? game::Member::MAX_LIVES() : 0u);
        // The layer is asked directly because it also knows a dialog that is covered by the
        // premium shop, as happens in the case with too little premium.
        EXPECT_EQ(dialogs->hasView(balls), !c.pays) << "hidden once paid, else still open";
        // Hiding after the refill keeps the header's lives mode; only the close button leaves it.
        EXPECT_EQ(headerType(s), game::VHeader::TYPE_PURCHASE_BALLS);
    }
}

// A World Cup match as the run leaves it: `levelId` was the current match, the result is
// recorded in the profile (a win), the menu scene is up, and the run calls showGameOver.
struct MatchEnd {
    GameSession& s;
    // Kept as a member, so the level passed to setup stays alive after finish() has returned, for
    // as long as the test holds this object.
    game::Level story{{}, game::Level::MODE_STORY};

    // Rebuilds the state step by step: the level is unlocked before the items are generated from
    // the profile, it is then made the current one, and the result is recorded before the end
    // screen opens. Returns null when no end dialog appears within 2 s, which the callers check.
    game::VWorldCupMatchEndDialog* finish(std::uint32_t levelId, const game::LevelScore& score) {
        G::member->unlockedLevel = levelId;
        G::cworldcup->generateWorldCupItems();
        G::cworldcup->setCurrentLevelId(static_cast<std::int32_t>(levelId));
        // A lost match skips this, so neither its stars nor a newly unlocked level reach the
        // profile.
        if (score.success) G::member->levelCompleted(levelId, score.score, score.tokens, score.stars);
        G::clevel->setup(story);
        s.ui().showGameOver(score);
        game::VWorldCupMatchEndDialog* end = nullptr;
        s.waitFor([&] { return (end = s.dialogShown<game::VWorldCupMatchEndDialog>()) != nullptr; }, 2);
        return end;
    }
};

// The three cases differ in what lies above the played row: a match, a gate or nothing. The list
// must first show the state before the win, then reveal the stars after the tap, move the
// highlight up, and finally open the dialog belonging to the new row.
TEST(WorldCupFlowE2E, AWonMatchRevealsTheNextStep) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    s.skipMenuHints();
    RecordingSocial social;
    G::social = &social;
    const std::uint32_t first2018 = firstLevelOf(2018);
    // The last generated item is the newest one and is a match, so its level can be read without a
    // check.
    const std::uint32_t newest = G::cworldcup->generateWorldCupItems().back().level->id;

    enum class Next { none, match, gate };
    struct Case {
        const char* name;
        std::uint32_t levelId;
        Next next;
    };
    const std::vector<Case> cases = {
        {"the next row is a match", 0, Next::match},
        {"the next row is an episode gate", first2018 - 1, Next::gate},
        {"the newest row: nothing above", newest, Next::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        social.calls.clear();
        MatchEnd match{s};
        // The score of 1200 returns in the recorded goal call, and the 2 stars are what the row
        // must show after the reveal.
        game::VWorldCupMatchEndDialog* end = match.finish(c.levelId, game::LevelScore(true, 1200, 30, 50, 2));
        ASSERT_NE(end, nullptr);
        EXPECT_TRUE(social.has("openGraphGoal 1200"));
        const int played = rowOfLevel(s, c.levelId);
        ASSERT_GE(played, 0);
        // The item is held by reference across the tap, so the later checks see the changes the
        // reveal makes to this same row.
        game::WorldCupItem& row = *rows(s)[static_cast<std::size_t>(played)];
        EXPECT_TRUE(row.highlighted);
        EXPECT_EQ(row.level->stars, 0u) << "the stars wait for the reveal";
        EXPECT_TRUE(centredOn(s, played));
        // Newer matches lose their highlight; a gate row keeps its own.
        for (int i = 0; i < played; ++i) {
            const game::WorldCupItem& newer = *rows(s)[static_cast<std::size_t>(i)];
            EXPECT_TRUE(!newer.level || !newer.highlighted) << "row " << i;
        }
        ASSERT_TRUE(s.waitFor([&] { return GameSession::shown(end->next()); }, 4));
        EXPECT_FALSE(GameSession::shown(end->replay())) << "a won match only goes on";
        ASSERT_TRUE(s.tap(end->next()));

        // Shortly after the tap the first half of the reveal is done: the stars are in place and
        // the highlight has left the row, unless there is no row above to take it.
        s.wait(0.55);
        EXPECT_EQ(row.level->stars, 2u);
        EXPECT_EQ(row.highlighted, c.next == Next::none);
        EXPECT_EQ(s.topDialog(), nullptr);
        // Together with the 0.55 s before, this is 1.55 s after the tap, about when the follow-up
        // dialog is due; the waits below allow a further 0.2 s.
        s.wait(1.0);
        if (c.next == Next::none) {
            // For the newest match the silence is watched until 2.55 s, well beyond the moment a
            // dialog would have opened.
            s.wait(1.0);
            EXPECT_EQ(s.topDialog(), nullptr) << "no dialog follows";
            continue;
        }
        // The newest row has index 0 and left the loop above, so `played` is at least 1 here and
        // the subtraction cannot run below zero.
        const game::WorldCupItem& above = *rows(s)[static_cast<std::size_t>(played - 1)];
        EXPECT_TRUE(above.highlighted);
        if (c.next == Next::match) {
            auto* begin = s.dialogShown<game::VWorldCupMatchBeginDialog>();
            ASSERT_TRUE(
                s.waitFor([&] { return (begin = s.dialogShown<game::VWorldCupMatchBeginDialog>()) != nullptr; }, 0.2))
                << "1.5 s after the close";
            // The dialog is put away, because the next case starts from the list and expects no
            // dialog on top after its own tap.
            s.ui().hideDialog(begin);
        } else {
            game::VWorldCupGateDialog* gate = nullptr;
            ASSERT_TRUE(s.waitFor([&] { return (gate = s.dialogShown<game::VWorldCupGateDialog>()) != nullptr; }, 0.2));
            // The gate dialog that opens by itself must switch the header just as one opened by a
            // direct call does.
            EXPECT_EQ(headerType(s), game::VHeader::TYPE_WORLDCUP_UNLOCK);
            s.ui().hideDialog(gate);
        }
        s.wait(0.5);
    }
}

// Level 20 is lost, so nothing is recorded and no reveal is pending. Closing the results must then
// leave every row as it was and open nothing, unlike a win, which moves the highlight to the row
// above.
TEST(WorldCupFlowE2E, ALostMatchOffersOnlyTheReplayAndLeavesTheListAsItWas) {
    GameSession s;
    ASSERT_TRUE(s.boot());
    s.skipMenuHints();
    MatchEnd match{s};
    game::VWorldCupMatchEndDialog* end = match.finish(20, game::LevelScore(false, 300, 4, 0, 0));
    ASSERT_NE(end, nullptr);
    const int played = rowOfLevel(s, 20);
    ASSERT_GE(played, 0);
    EXPECT_TRUE(rows(s)[static_cast<std::size_t>(played)]->highlighted);
    EXPECT_TRUE(centredOn(s, played));
    ASSERT_TRUE(s.waitFor([&] { return GameSession::shown(end->replay()); }, 4));
    EXPECT_FALSE(GameSession::shown(end->next()));

    // A copy of each row's highlight and stars, with 0 stars for gate rows, which have no level.
    // Values are copied because the rows are shared objects: kept pointers would show any later
    // change on both sides of the comparison.
    std::vector<std::pair<bool, std::uint32_t>> before;
    for (const auto& item : rows(s)) before.emplace_back(item->highlighted, item->level ? item->level->stars : 0);
    ASSERT_TRUE(s.tap(end->close()));
    // Two seconds are longer than the 1.5 s after which a won match would open its next dialog, so
    // a reveal started by mistake would be noticed.
    s.wait(2);
    std::vector<std::pair<bool, std::uint32_t>> after;
    for (const auto& item : rows(s)) after.emplace_back(item->highlighted, item->level ? item->level->stars : 0);
    EXPECT_EQ(after, before);
    EXPECT_EQ(s.topDialog(), nullptr) << "no further dialog";
}

}
