// The desktop game has no social network: each social control the player taps answers with
// the one not-available message, never silence, a generic error or a guest game unasked.
#include <gtest/gtest.h>

#include "lib/minigames/mini_game_facebook.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog_message.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_share_dialog.hpp"
#include "lib/minigames/view/misc/v_mini_game_home_screen.hpp"
#include "lib/minigames/view/v_mini_game_display_root.hpp"
#include "lib/portal/member.hpp"
#include "lib/widgets/text/text.hpp"
#include "support/game/game_session.hpp"

using testing_support::GameSession;

namespace {

// The texts of the alerts and error dialogs on the display root.
std::vector<std::string> alerts(GameSession& s) {
    // Texts are collected in child order and repeats are kept, so the same message shown twice
    // gives two entries and fails a comparison with a list of one.
    std::vector<std::string> texts;
    lib::VMiniGameDisplayRoot* root = s.main().gameAssets()->displayRoot();
    for (std::size_t i = 0; i < root->numChildren(); ++i) {
        auto* d = dynamic_cast<lib::VMiniGameDialogMessage*>(root->childAt(i));
        // Dialogs without a message text and those not on screen are passed over, so one that has
        // been closed but is still a child does not count.
        if (d && d->message() && GameSession::shown(d)) texts.push_back(d->message()->text());
    }
    return texts;
}

// The login choice appears during boot, so the answer is given from a hook that boot calls.
// Everything about that moment is stored in locals and checked after boot has finished.
TEST(SocialControlsE2E, LogInWithTheSocialNetworkOnTheStandAloneClientSaysItIsNotAvailable) {
    GameSession s;
    bool asked = false;
    std::vector<std::string> answer;
    bool choiceKept = false;
    s.loginAnswer = [&](lib::VMiniGameHomeScreen& home) {
        // The hook acts once and returns false on later calls, so the social login is tried a
        // single time.
        if (asked) return false;
        asked = true;
        home.connectFn(true);
        s.frame();
        // The alerts and the screen's visibility are read here, one frame after the login attempt,
        // since boot carries on once the hook returns.
        answer = alerts(s);
        choiceKept = home.visible();
        return true;
    };
    ASSERT_TRUE(s.boot());
    ASSERT_TRUE(asked);
    EXPECT_EQ(answer, std::vector<std::string>{s.main().lang->t("lib.general.notAvailable")});
    EXPECT_TRUE(choiceKept) << "the login choice stays up";
    EXPECT_FALSE(s.main().account().hasFacebookId());
}

// The three controls are tried in one session, each followed by a clean-up, so that every case
// starts without the previous message and must produce its own.
TEST(SocialControlsE2E, EveryTappedSocialControlSaysItIsNotAvailable) {
    struct Case {
        const char* name;
        std::function<void(GameSession&, lib::MiniGameFacebook&)> tap;
    };
    const Case cases[] = {
        {"Share on the new-high-score dialog",
         [](GameSession& s, lib::MiniGameFacebook& f) {
             f.showShare("highscore", lib::Json{{"score", "1"}}).silent();
             // This first lookup gives `dialog` its type and may find nothing yet; the wait below
             // assigns the real one.
             auto* dialog = s.dialogShown<lib::VMiniGameFacebookShareDialog>();
             ASSERT_TRUE(s.waitFor(
                 [&] { return (dialog = s.dialogShown<lib::VMiniGameFacebookShareDialog>()) != nullptr; }, 2));
             ASSERT_TRUE(s.tap(dialog->share()));
         }},
        {"the requests envelope", [](GameSession&, lib::MiniGameFacebook& f) { f.showAcceptRequests(true).silent(); }},
        {"ask friends for balls",
         [](GameSession&, lib::MiniGameFacebook& f) { f.showSendRequest("ask_lives").silent(); }},
    };
    GameSession s;
    ASSERT_TRUE(s.boot());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.tap(s, *s.main().facebook);
        s.wait(0.5);
        EXPECT_EQ(alerts(s), std::vector<std::string>{s.main().lang->t("lib.general.notAvailable")});
        lib::VMiniGameDisplayRoot* root = s.main().gameAssets()->displayRoot();
        // The children are walked from last to first because a close may take its dialog off the
        // root, which would shift the ones behind it. With three children the indexes are 2, 1 and
        // 0; testing before the decrement keeps the unsigned index from running below zero.
        for (std::size_t i = root->numChildren(); i-- > 0;) {
            if (auto* d = dynamic_cast<lib::VMiniGameDialogMessage*>(root->childAt(i)); d && d->close())
                d->close()->click();
        }
        // Only the share case opens this dialog. It is hidden so that it does not lie over the
        // next case.
        if (auto* share = s.dialogShown<lib::VMiniGameFacebookShareDialog>()) s.ui().hideDialog(share);
        s.wait(0.5);
    }
}

}
