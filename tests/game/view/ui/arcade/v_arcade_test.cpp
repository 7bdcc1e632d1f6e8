// The arcade result screen on the null renderer and the manual clock: the reward row by run,
// the ranking rows and their padding, and which taps call what.
#include "game/view/ui/arcade/v_arcade.hpp"

#include <gtest/gtest.h>

#include "game/view/ui/arcade/v_arcade_score_item.hpp"
#include "game/view/ui/screen_fixture.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"

namespace {

using game::LevelScore;
using game::VArcade;
using game::VArcadeScoreItem;
using testing_support::ScreenTest;

// Makes a ranking entry with its own friend. The id is built from the name, so entries need
// different names to count as different friends, and the position is set by hand because the rows
// print it before the name.
std::shared_ptr<lib::FacebookRankingItem> entry(const std::string& name, double score, unsigned position) {
    auto who = std::make_shared<lib::FacebookFriend>();
    who->id = "id-" + name;
    who->name = name;
    auto item = std::make_shared<lib::FacebookRankingItem>(who, score);
    item->position = position;
    return item;
}

// Puts one result screen on the world's root and records every callback by name in a single list,
// so a test can check which callbacks ran, how often and in what order.
class GameArcadeScreen : public ScreenTest {
protected:
    // The root takes ownership of the screen and returns a raw pointer to it; the tests use it but
    // never delete it.
    GameArcadeScreen() {
        screen = world.root->addChild(std::make_unique<VArcade>());
        screen->resize(640, 960);
    }
    // Starts a run's result from scratch. The callbacks go in the order back, play, then invite
    // after the score, and the world is settled so that rows and labels are up to date when they
    // are read.
    void show(LevelScore score) {
        screen->setup({ask("back"), ask("play"), score, ask("invite")});
        world.settle();
    }
    // Gives null when the renderer is not a score row, so callers that are unsure of the index
    // check it before use.
    VArcadeScoreItem* row(int index) { return dynamic_cast<VArcadeScoreItem*>(screen->list()->getItemRenderer(index)); }
    // Returns a callback that appends its name to the list when called; making it records nothing.
    std::function<void()> ask(std::string what) {
        return [this, what] { asked.push_back(what); };
    }

    VArcade* screen = nullptr;
    std::vector<std::string> asked;
};

TEST_F(GameArcadeScreen, ResultRowByRun) {
    struct Case {
        const char* name;
        LevelScore score;
        bool shown;
        const char* tokens;
        const char* points;
    };
    // The last case adds two counts of 4,000,000,000. Each fits in 32 bits, whose limit is
    // 4,294,967,295, but their sum of 8,000,000,000 does not, so the addition has to be done in a
    // wider type.
    const std::vector<Case> cases = {
        {"a score of 0 hides the row", LevelScore(false, 0, 35, 0, 0), false, "35", "0"},
        {"tokens without an end bonus", LevelScore(false, 4200, 120, 0, 0), true, "120", "4,200"},
        {"tokens and end bonus are summed", LevelScore(false, 980, 57, 150, 0), true, "207", "980"},
        {"large counts do not wrap", LevelScore(false, 1, 4000000000u, 4000000000u, 0), true, "8,000,000,000", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.score);
        // A score of 0 only hides the row. Its labels are still filled in, as the first case's
        // expected "35" and "0" show, so visibility and text are checked apart.
        EXPECT_EQ(screen->result()->visible(), c.shown);
        EXPECT_EQ(screen->resultTokens()->label()->text(), c.tokens);
        EXPECT_EQ(screen->resultScore()->label()->text(), c.points);
        EXPECT_EQ(screen->resultTitle()->text(), world.lang.t("arcade.reward") + ":");
        // The buttons and the ranking stay whatever the run.
        EXPECT_TRUE(screen->back()->visible());
        EXPECT_TRUE(screen->play()->visible());
        EXPECT_TRUE(screen->list()->visible());
        // No ranking has been passed yet at this point, so these rows come from the setup alone.
        EXPECT_EQ(screen->list()->items()->size(), VArcade::kMinRows);
    }
    // Score 20 to the right of the 120-wide tokens label; the play button as high as the back.
    EXPECT_FLOAT_EQ(screen->resultScore()->x() - screen->resultTokens()->x(), 140);
    EXPECT_FLOAT_EQ(screen->resultTokens()->w(), 120);
    EXPECT_FLOAT_EQ(screen->play()->h(), screen->back()->h());
    EXPECT_EQ(screen->title()->text(), world.lang.t("arcade.friendRanking"));
}

// Covers an empty list, one that is too short and one longer than the minimum. Padding fills up to
// four and never cuts, so six friends keep six rows.
TEST_F(GameArcadeScreen, RankingRowsPaddedToFour) {
    struct Case {
        std::size_t given, rows;
    };
    for (const Case& c : {Case{0, 4}, Case{2, 4}, Case{6, 6}}) {
        SCOPED_TRACE(c.given);
        // Setup runs anew for each case, which clears the previous case's ranking before the next
        // one is given.
        show(LevelScore(false, 10, 1, 0, 0));
        auto list = std::make_shared<lib::FacebookRankingList>();
        for (std::size_t i = 0; i < c.given; ++i) list->push_back(entry("f" + std::to_string(i), 10, unsigned(i + 1)));
        screen->setupRanking(list);
        world.settle();
        EXPECT_EQ(list->size(), c.rows);  // the ranking's own list is padded
        ASSERT_EQ(screen->list()->items()->size(), c.rows);
        std::size_t invitations = 0;
        for (std::size_t i = 0; i < c.rows; ++i) {
            auto* r = row(static_cast<int>(i));
            ASSERT_NE(r, nullptr) << i;
            // An invitation is recognised by its translated text, as the screen uses the same row
            // class for friends and invitations.
            invitations += r->username()->text() == world.lang.t("lib.fb.invite") ? 1 : 0;
        }
        // What is not a friend must be an invitation: 4 - 0 = 4, 4 - 2 = 2 and 6 - 6 = 0.
        EXPECT_EQ(invitations, c.rows - c.given);
    }
}

// Five entries go in, above the minimum of four, so no padding is added and the invitation in the
// last row comes from the entry without a friend, whose score of 99 must not be shown.
TEST_F(GameArcadeScreen, RowTexts) {
    show(LevelScore(false, 10, 1, 0, 0));
    auto list = std::make_shared<lib::FacebookRankingList>();
    list->push_back(entry("Ann", 12345, 1));
    list->push_back(entry("Bo", 0, 2));
    list->push_back(entry("<b>{loser}</b>", 7, 3));
    list->push_back(entry(std::string(60, 'x'), 3, 4));
    list->push_back(std::make_shared<lib::FacebookRankingItem>(nullptr, 99));  // no friend: an invitation
    screen->setupRanking(list);
    world.settle();
    struct Case {
        int index;
        std::string username, score;
        bool scored;
    };
    const std::vector<Case> cases = {
        {0, "1. Ann", "12,345", true},
        {1, "2. Bo", "0", true},                               // the score as it stands, no level offset
        {2, "3. <b>{loser}</b>", "7", true},                   // names are plain text
        {3, "4. " + std::string(36, 'x') + "...", "3", true},  // cut to 40 characters
        {4, world.lang.t("lib.fb.invite"), "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto* r = row(c.index);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->username()->text(), c.username);
        EXPECT_EQ(r->score()->visible(), c.scored);
        EXPECT_EQ(r->scoreIcon()->visible(), c.scored);
        // The text and icon are checked just for friends' rows; on an invitation both are hidden,
        // so what they hold does not matter.
        if (c.scored) {
            EXPECT_EQ(r->score()->text(), c.score);
            EXPECT_EQ(r->scoreIcon()->texture(), world.theme().picture("icon_score"));
        }
    }
}

TEST_F(GameArcadeScreen, TapsCallTheirCallbacks) {
    show(LevelScore(false, 10, 1, 0, 0));
    auto list = std::make_shared<lib::FacebookRankingList>();
    list->push_back(entry("Ann", 50, 1));
    screen->setupRanking(list);
    world.settle();
    // Row 0 is the one friend and row 3 is padding, yet both lead to the invite callback, which is
    // why the expected list begins with it twice.
    world.tapOn(*row(0));  // a friend's row
    world.tapOn(*row(3));  // an invitation
    world.tapOn(*screen->back());
    world.tapOn(*screen->play());
    EXPECT_EQ(asked, (std::vector<std::string>{"invite", "invite", "back", "play"}));
    // A new setup drops the ranking back to four invitations; a cleared screen calls nothing.
    show(LevelScore(false, 10, 1, 0, 0));
    EXPECT_EQ(row(0)->username()->text(), world.lang.t("lib.fb.invite"));
    // Emptied first, so that whatever turns up afterwards can only come from the taps made after
    // cleanup.
    asked.clear();
    // The widgets stay on the stage after cleanup and can still be tapped, but their callbacks
    // must be gone.
    screen->cleanup();
    world.tapOn(*row(0));
    world.tapOn(*screen->back());
    EXPECT_TRUE(asked.empty());
}

}
