// The arcade result screen and the friend-beaten dialog drawn through the GL backend on an
// offscreen 640 x 960 context with the packaged atlases and fonts, checked by regions. With
// ZLM_SCREENSHOT_DIR set, each picture is also written there.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/view/ui/arcade/v_arcade.hpp"
#include "game/view/ui/arcade/v_arcade_score_item.hpp"
#include "game/view/ui/arcade/v_friend_beaten_dialog.hpp"
#include "game/view/ui/screen_fixture.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_picture.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"
#include "support/game/scoped_registry.hpp"
#include "support/quad_screenshot_test.hpp"
#include "support/screenshot_pixels.hpp"

namespace {

using namespace game;
using testing_support::count;
using testing_support::Rgb;

// Draws real screens and judges them by regions, taking each region from the widget's own bounds
// on the stage, so a layout change moves the sampled area along with the widget.
struct ArcadeScreenshot : testing_support::QuadScreenshotTest {
    // The size is set in the constructor because gtest runs it before SetUp, so the base fixture
    // has the 640 x 960 values by the time its set-up starts.
    ArcadeScreenshot() {
        windowWidth = 640;
        windowHeight = 960;
    }
    static std::shared_ptr<lib::FacebookFriend> person(const std::string& id, const std::string& name) {
        auto who = std::make_shared<lib::FacebookFriend>();
        who->id = id;
        who->name = name;
        return who;
    }

    // Declared ahead of reg, so it is built first and destroyed after it.
    testing_support::ManualLoop fixtureLoop;
    testing_support::ScopedRegistry reg;
};

TEST_F(ArcadeScreenshot, ResultScreenAndFriendBeaten) {
    // Without a GL context there is nothing to draw into, so the test is skipped before any world
    // or widget is built.
    if (!window) GTEST_SKIP() << "no offscreen GL";
    testing_support::GameScreenWorld w;
    // Inserted at index 0 so that the background lies beneath the screen added after it.
    auto* bg =
        w.root->layerViews->addChildAt(std::make_unique<lib::Image>(w.theme().picture(ui_assets::kBackground)), 0);
    bg->setWidth(640);
    bg->setHeight(960);
    auto* screen = w.root->layerViews->addChild(std::make_unique<VArcade>());
    screen->resize(640, 960);
    // The tokens label shows the sum of the two counts, 95 + 25 = 120, beside a score of 12,480.
    screen->setup({[] {}, [] {}, LevelScore(false, 12480, 95, 25, 0), [] {}});
    // Two friends are given and the screen pads the list to four rows, so row 0 is a friend and
    // row 3 an invitation, which the casts further down rely on. The positions are set by hand, as
    // the row text prints them.
    auto ranking = std::make_shared<lib::FacebookRankingList>();
    ranking->push_back(std::make_shared<lib::FacebookRankingItem>(person("1", "Ann"), 15200));
    ranking->back()->position = 1;
    ranking->push_back(std::make_shared<lib::FacebookRankingItem>(person("me", "me"), 12480));
    ranking->back()->position = 2;
    screen->setupRanking(ranking);
    w.settle();

    platform::Bitmap frame = drawFrame(w.stage);
    saveScreenshot(frame, "arcade.png");
    EXPECT_GT(drawn(frame, {0, 0, 640, 960}), 95) << "background and rows cover the screen";
    // The labels draw their digits inside the screen, the score clear of the tokens.
    const auto tokens = screen->resultTokens()->bounds(&w.stage);
    const auto score = screen->resultScore()->bounds(&w.stage);
    // Together the three checks keep the labels in order: tokens start on screen, the score begins
    // at least 120 pixels further right, which is the width of the tokens label, and it ends
    // before the right edge.
    EXPECT_GE(tokens.x, 0);
    EXPECT_LE(score.x + score.width, 640);
    EXPECT_GE(score.x, tokens.x + 120);
    // Friends' rows carry their icon at the right; the invitations none.
    auto* filled = dynamic_cast<VArcadeScoreItem*>(screen->list()->getItemRenderer(0));
    auto* invite = dynamic_cast<VArcadeScoreItem*>(screen->list()->getItemRenderer(3));
    ASSERT_TRUE(filled && invite);
    const auto icon = filled->scoreIcon()->bounds(&w.stage);
    // The region is drawn in by 4 pixels on each side, so that the icon's soft or empty edges do
    // not count against it.
    EXPECT_GT(drawn(frame, {icon.x + 4, icon.y + 4, icon.width - 8, icon.height - 8}), 50);
    const auto row = filled->bounds(&w.stage);
    EXPECT_LE(icon.x + icon.width, row.x + row.width);

    auto* dialog = w.ui.getDialog<VFriendBeatenDialog>();
    // The dialog is filled and sized before it is shown, and played last, so the animation starts
    // from pictures that are already in place.
    dialog->setup({person("me", "me"), person("1", "Ann"), [] {}});
    dialog->resize(600, 700);
    w.ui.showDialog(dialog);
    dialog->play();
    // 40 frames of 0.1 s make 4 s, well past the animation's 2.9 s, so the picture is taken with
    // everything at rest.
    w.frames(40, 0.1);
    frame = drawFrame(w.stage);
    saveScreenshot(frame, "friend_beaten.png");
    const auto beat = dialog->icon()->bounds(&w.stage);
    EXPECT_GT(drawn(frame, {beat.x + 20, beat.y + 20, beat.width - 40, beat.height - 40}), 80) << "the picture";
    const auto share = dialog->share()->bounds(&w.stage);
    EXPECT_GT(drawn(frame, {share.x + 20, share.y + 10, share.width - 40, share.height - 20}), 90)
        << "the share button";
    const auto d = dialog->bounds(&w.stage);
    // Both pictures are cast to the common image type, as a braced list in a range-for needs one
    // element type.
    for (auto* picture :
         {static_cast<lib::Image*>(dialog->winnerPicture()), static_cast<lib::Image*>(dialog->loserPicture())}) {
        const auto p = picture->bounds(&w.stage);
        // The pictures may stick out of the dialog, by up to 50 pixels on either side, but no
        // further.
        EXPECT_GE(p.x, d.x - 50);
        EXPECT_LE(p.x + p.width, d.x + d.width + 50);
    }
}

}
