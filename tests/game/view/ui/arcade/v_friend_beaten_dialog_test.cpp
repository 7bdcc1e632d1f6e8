// The friend-beaten dialog through the UI controller's dialog cache, on the null renderer and
// the manual clock (frames of 1/100 s counted from play()).
#include "game/view/ui/arcade/v_friend_beaten_dialog.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "game/view/ui/screen_fixture.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_picture.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/tween/timeline.hpp"

namespace {

using game::VFriendBeatenDialog;
using testing_support::ScreenTest;

std::shared_ptr<lib::FacebookFriend> person(const std::string& id, const std::string& name) {
    auto who = std::make_shared<lib::FacebookFriend>();
    who->id = id;
    who->name = name;
    return who;
}

// Opens the dialog with a fixed winner "me" and a loser of choice, and counts the share taps.
// Opening does not start the animation; tests that need it call play themselves.
class GameFriendBeaten : public ScreenTest {
protected:
    // The dialog comes from the controller's cache, so its contents have to be set on each opening
    // and cannot be taken as fresh. The setup order is winner, loser, share callback.
    VFriendBeatenDialog* open(const std::string& loserName = "Bo") {
        auto* dialog = world.ui.getDialog<VFriendBeatenDialog>();
        dialog->setup({person("me", "me"), person("42", loserName), [this] { ++shares; }});
        dialog->resize(600, 700);
        world.ui.showDialog(dialog);
        return dialog;
    }
    // Runs frames of 1/100 s until `seconds` after play(); `frames` counts those run so far.
    void runTo(long& frames, double seconds) {
        // The target is a whole number of frames rounded from the time, so no floating-point error
        // builds up over successive calls. As frames is passed by reference, a second call runs
        // just the difference: going from 0.99 to 1.40 runs 41 frames.
        for (const long target = std::lround(seconds * 100); frames < target; ++frames) world.frame(0.01);
    }
    int shares = 0;
};

TEST_F(GameFriendBeaten, TextsPicturesAndShare) {
    auto* dialog = open();
    world.settle();
    EXPECT_EQ(dialog->title()->text(), world.lang.t("fb.share.friendBeaten.dialogTitle"));
    EXPECT_EQ(dialog->message()->text(), world.lang.t("fb.share.friendBeaten.dialogText", lib::Json{{"loser", "Bo"}}));
    EXPECT_EQ(dialog->icon()->texture(), world.theme().picture("player_beat", "dialogs"));
    EXPECT_EQ(dialog->winnerPicture()->shownFriend()->id, "me");
    EXPECT_EQ(dialog->loserPicture()->shownFriend()->id, "42");
    // The pictures are placed relative to the icon, so these offsets hold wherever the icon ends
    // up: the winner up and to the left, the loser to the right and slightly up.
    EXPECT_FLOAT_EQ(dialog->winnerPicture()->x(), dialog->icon()->x() - 180);
    EXPECT_FLOAT_EQ(dialog->winnerPicture()->y(), dialog->icon()->y() - 100);
    EXPECT_FLOAT_EQ(dialog->loserPicture()->x(), dialog->icon()->x() + 160);
    EXPECT_FLOAT_EQ(dialog->loserPicture()->y(), dialog->icon()->y() - 20);
    EXPECT_FLOAT_EQ(dialog->loserPicture()->pivotX(), 0);
    EXPECT_FLOAT_EQ(dialog->share()->w(), 500);
    world.tapOn(*dialog->share());
    EXPECT_EQ(shares, 1);
}

// A friend's name reaches the message as plain text, cut to the shown length.
TEST_F(GameFriendBeaten, LoserNameIsPlainAndCut) {
    struct Case {
        std::string name, shown;
    };
    // The first name looks like a text placeholder and has to appear as typed, not be looked up or
    // replaced. The second is cut from 50 letters to 36 and three dots.
    for (const Case& c :
         {Case{"{score:Lang}", "{score:Lang}"}, Case{std::string(50, 'y'), std::string(36, 'y') + "..."}}) {
        SCOPED_TRACE(c.name);
        auto* dialog = open(c.name);
        EXPECT_EQ(dialog->message()->text(),
                  world.lang.t("fb.share.friendBeaten.dialogText", lib::Json{{"loser", c.shown}}));
        // Hidden and settled before the next round, because the cache may hand out the same dialog
        // again.
        world.ui.hideDialog(dialog);
        world.settle();
    }
}

TEST_F(GameFriendBeaten, AnimationEndsAtTwoPointNine) {
    auto* dialog = open();
    auto timeline = dialog->play();
    ASSERT_TRUE(timeline);
    // The total is the sum of the steps: 1 s delay, 0.4 s growth, 0.5 s pause and the last 1 s for
    // the turn, 2.9 s in all.
    EXPECT_NEAR(timeline->totalSeconds(), 2.9, 1e-9);
    auto* winner = dialog->winnerPicture();
    auto* loser = dialog->loserPicture();
    // The loser ends up turned by a third of pi, which is 60 degrees or about 1.047 radians.
    const float turned = static_cast<float>(M_PI / 3);
    struct Check {
        double at;
        float winnerScale, winnerAlpha, loserRotation;
        bool complete;
    };
    // The times sit just inside the step boundaries, at 0.99 before the growth and 1.89 before the
    // turn, so a step that starts early shows up. The times must rise, since runTo cannot go back.
    const std::vector<Check> checks = {
        {0.00, 3, 0, 0, false},       // set at play
        {0.99, 3, 0, 0, false},       // still the one-second delay
        {1.40, 1, 1, 0, false},       // grown in 0.4 s
        {1.89, 1, 1, 0, false},       // the half-second pause
        {2.88, 1, 1, turned, false},  // elastic, nearly settled
        {2.92, 1, 1, turned, true},   // over
    };
    long frames = 0;
    for (const auto& c : checks) {
        SCOPED_TRACE(c.at);
        runTo(frames, c.at);
        EXPECT_NEAR(winner->scaleX(), c.winnerScale, 0.02);
        EXPECT_NEAR(winner->alpha(), c.winnerAlpha, 0.02);
        EXPECT_NEAR(loser->rotation(), c.loserRotation, 0.02);
        EXPECT_EQ(timeline->isComplete(), c.complete);
    }
    // Once the timeline is complete the values must be the end values themselves, without the 0.02
    // allowed while it runs.
    EXPECT_FLOAT_EQ(loser->rotation(), turned);
    EXPECT_FLOAT_EQ(winner->scaleX(), 1);
    // A second play starts over.
    dialog->play();
    // No frame is run after the second play, so the start values have to be set by play itself and
    // not by the first tick.
    EXPECT_FLOAT_EQ(loser->rotation(), 0);
    EXPECT_FLOAT_EQ(winner->scaleX(), 3);
}

TEST_F(GameFriendBeaten, HidingStopsTheAnimation) {
    auto* dialog = open();
    auto timeline = dialog->play();
    long frames = 0;
    // 1.2 s is halfway through the growth that runs from 1.0 to 1.4 s, so the scale is still
    // changing and any further movement would be noticed.
    runTo(frames, 1.2);
    const float scale = dialog->winnerPicture()->scaleX();
    world.ui.hideDialog(dialog);
    // The timeline is killed by the hide call itself; no frame has run in between.
    EXPECT_TRUE(timeline->isKilled());
    // Runs on from frame 120 to frame 350, past the 2.9 s end. Had the animation survived, the
    // winner would have reached scale 1 and the loser would have turned.
    runTo(frames, 3.5);
    EXPECT_FLOAT_EQ(dialog->winnerPicture()->scaleX(), scale);
    EXPECT_FLOAT_EQ(dialog->loserPicture()->rotation(), 0);
}

}
