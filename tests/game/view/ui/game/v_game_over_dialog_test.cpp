// The continue offer on the null renderer and the manual clock: made through the UI
// controller's dialog cache, set up, shown on the dialog stack and tapped through the stage.
#include <gtest/gtest.h>

#include "game/view/ui/game/v_game_over_dialog.hpp"
#include "game/view/ui/main/v_purchase_button.hpp"
#include "game/view/ui/screen_fixture.hpp"
#include "lib/portal/member.hpp"
#include "lib/widgets/controls/progress_bar.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/text/timer.hpp"

namespace {

using namespace game;
using testing_support::GameScreenWorld;

// Opens the offer against an account the test can change, and records the callbacks by name in the
// order they are called.
class GameOverDialogTest : public testing_support::ShopTest {
protected:
    // Fills the dialog before showing it, with 8 seconds unless told otherwise. No frame is run
    // here, so a test can look at the state before the countdown moves.
    VGameOverDialog* open(double timeMs = 8000) {
        auto* dialog = world.ui.getDialog<VGameOverDialog>();
        dialog->setup(offer(timeMs));
        dialog->resize(560, 380);
        world.ui.showDialog(dialog);
        return dialog;
    }
    // Uses the fixture's account unless another is passed. The callbacks follow in the order time
    // over, continue, video, premium; being of one type, they could be swapped without a compile
    // error.
    VGameOverDialog::Setup offer(double timeMs, lib::Member* member = nullptr) {
        return {timeMs, member ? member : &account, ask("timeOver"), ask("continue"), ask("video"), ask("premium")};
    }
    std::function<void()> ask(std::string what) {
        return [this, what] { asked.push_back(what); };
    }

    // The account outlives the UI, as the game object's does.
    lib::Member account;
    // Declared after the account and so destroyed before it, which is the order the dialog's
    // balance listener needs.
    GameScreenWorld world;
    std::vector<std::string> asked;
};

// For a 560 x 380 dialog the inner box runs from 20 to 540 across and from 80 to 360 down.
// Counting up from the bottom, the video button takes 70 and starts at 290; a gap of 10 and the
// 120 high continue button put that one at 160.
TEST_F(GameOverDialogTest, LayoutInTheInnerBox) {
    auto* dialog = open();
    EXPECT_EQ(dialog->title()->text(), world.lang.t("wc.gameover.title"));
    EXPECT_FLOAT_EQ(dialog->innerT(), 80);
    EXPECT_FLOAT_EQ(dialog->innerB(), 360);
    EXPECT_FLOAT_EQ(dialog->progress()->w(), 250);
    EXPECT_FLOAT_EQ(dialog->premium()->w(), 250);
    EXPECT_FLOAT_EQ(dialog->progress()->x(), 20);
    EXPECT_FLOAT_EQ(dialog->progress()->y(), 84);
    // The bar is 8 lower in height than the balance button and starts 4 below its top, at 84
    // against 80, which centres the two on one line.
    EXPECT_FLOAT_EQ(dialog->progress()->h(), dialog->premium()->h() - 8);
    EXPECT_FLOAT_EQ(dialog->premium()->x(), 540 - 250);
    EXPECT_FLOAT_EQ(dialog->premium()->y(), 80);
    EXPECT_FLOAT_EQ(dialog->playOn()->w(), 520);
    EXPECT_FLOAT_EQ(dialog->playOn()->y(), 360 - 120 - 10 - 70);
    EXPECT_FLOAT_EQ(dialog->playOnVideo()->y(), 360 - 70);
    EXPECT_EQ(dialog->priceTag()->label()->text(), "1");
    EXPECT_EQ(dialog->playOn()->label()->text(), world.lang.t("lib.general.continue"));
    EXPECT_EQ(dialog->playOnVideo()->label()->text(), world.lang.t("lib.general.continue") + " (Searching video...)");
}

TEST_F(GameOverDialogTest, CountdownRunsOutToASadFace) {
    auto* dialog = open(8000);
    EXPECT_EQ(dialog->progress()->label()->text(), "08");
    EXPECT_DOUBLE_EQ(dialog->progress()->progress(), 1);  // full before the first frame
    EXPECT_TRUE(dialog->playOn()->enabled());
    EXPECT_FALSE(dialog->playOnVideo()->enabled());
    world.frames(25, 0.1);
    // 25 frames of 0.1 s use up 2.5 of the 8 seconds, leaving 5.5 / 8 = 0.6875. The tolerance of
    // 0.02 is 0.16 s, a little more than one frame.
    EXPECT_NEAR(dialog->progress()->progress(), 5.5 / 8, 0.02);
    // Brings the total to 8.5 s, so several frames run after the end; the single "timeOver" below
    // shows that they do not report it again.
    world.frames(60, 0.1);
    EXPECT_EQ(dialog->progress()->label()->text(), ":(");
    EXPECT_DOUBLE_EQ(dialog->progress()->progress(), 0);
    EXPECT_FALSE(dialog->playOn()->enabled());
    EXPECT_EQ(asked, std::vector<std::string>{"timeOver"});
    // The next offer starts afresh.
    dialog->setup(offer(8000));
    EXPECT_EQ(dialog->progress()->label()->text(), "08");
    EXPECT_TRUE(dialog->playOn()->enabled());
}

// Asks for the text directly, without running the clock. Whole seconds are shown without a
// fraction, as in "08", others with three digits of milliseconds, as 5500 gives "05.500"; zero
// gives the sad face.
TEST_F(GameOverDialogTest, TimerText) {
    auto* dialog = open(8000);
    struct Case {
        double ms;
        const char* text;
    };
    for (const Case& c : {Case{8000, "08"}, Case{5500, "05.500"}, Case{999, "00.999"}, Case{0, ":("}}) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(dialog->timer()->textFor(c.ms), c.text);
    }
}

// Each button stops the countdown for the rest of the offer and calls its action.
TEST_F(GameOverDialogTest, ButtonsStopTheCountdown) {
    struct Case {
        const char* name;
        std::function<lib::Button*(VGameOverDialog&)> button;
    };
    // Each name does double duty: it labels the trace and is also the string that the button's
    // callback records, so it must match the names used in offer.
    const std::vector<Case> cases = {
        {"continue", [](VGameOverDialog& d) -> lib::Button* { return d.playOn(); }},
        {"video", [](VGameOverDialog& d) -> lib::Button* { return d.playOnVideo(); }},
        {"premium", [](VGameOverDialog& d) -> lib::Button* { return d.premium(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = open(8000);
        // The video button starts each offer disabled, so it is enabled here for its tap to count.
        dialog->setVideoState("Continue (Video)", true);
        world.frames(5, 0.1);
        // The list is shared by the rounds of this loop, so it is cleared before the tap to hold
        // just this round's call.
        asked.clear();
        world.tapOn(*c.button(*dialog));
        EXPECT_EQ(asked, std::vector<std::string>{c.name});
        const double left = dialog->timer()->ms();
        EXPECT_LT(left, 8000);
        world.frames(20, 0.1);
        // Two more seconds of frames must not change the remaining time at all, hence the exact
        // comparison.
        EXPECT_DOUBLE_EQ(dialog->timer()->ms(), left);
        world.ui.hideDialog(dialog);
        world.settle();
    }
}

TEST_F(GameOverDialogTest, VideoButtonState) {
    auto* dialog = open();
    dialog->setVideoState("Continue (Video)", true);
    EXPECT_TRUE(dialog->playOnVideo()->enabled());
    EXPECT_EQ(dialog->playOnVideo()->label()->text(), "Continue (Video)");
    dialog->setVideoState("Continue (No videos)", false);
    EXPECT_FALSE(dialog->playOnVideo()->enabled());
    world.frames(5, 0.1);
    asked.clear();
    // A tap on the disabled button has to be swallowed, even though the dialog is open and its
    // callback is set.
    world.tapOn(*dialog->playOnVideo());
    EXPECT_TRUE(asked.empty());
    // The next offer starts disabled, with the last search's text until the new one comes.
    dialog->setVideoState("Continue (Video)", true);
    dialog->setup(offer(8000));
    EXPECT_FALSE(dialog->playOnVideo()->enabled());
    EXPECT_EQ(dialog->playOnVideo()->label()->text(), "Continue (Video)");
}

TEST_F(GameOverDialogTest, PremiumBalanceIsPlain) {
    // Set before the dialog is opened, as setup puts the balance on the label. It is written
    // without a thousands separator, unlike the scores on the arcade screen.
    account.premium = 1500;
    auto* dialog = open();
    EXPECT_EQ(dialog->premium()->label()->text(), "1500");
    account.premium = 1499;
    // Changing the field alone does not tell the dialog anything; the label follows the signal,
    // and does so at once, with no frame run.
    account.signalInfoChanged.dispatch();
    EXPECT_EQ(dialog->premium()->label()->text(), "1499");
}

// One balance listener per offer: a second setup replaces it (on whichever account), and a
// cleanup takes it off.
TEST_F(GameOverDialogTest, OneBalanceListener) {
    // Local to the test and so gone before the fixture's world is; the cleanup below takes the
    // dialog's listener off it in time.
    lib::Member other;
    auto* dialog = open();
    dialog->setup(offer(8000));
    // Two setups on the same account, the one in open and the one above, still leave one listener,
    // so a balance change is not handled twice.
    EXPECT_EQ(account.signalInfoChanged.numListeners(), 1u);
    dialog->setup(offer(8000, &other));
    EXPECT_EQ(account.signalInfoChanged.numListeners(), 0u);
    EXPECT_EQ(other.signalInfoChanged.numListeners(), 1u);
    dialog->cleanup();
    EXPECT_EQ(other.signalInfoChanged.numListeners(), 0u);
    other.premium = 7;
    other.signalInfoChanged.dispatch();  // heard by no one
    // The label keeps an older text, which shows that the listener is really gone and not just
    // missing from the count.
    EXPECT_NE(dialog->premium()->label()->text(), "7");
}

}
