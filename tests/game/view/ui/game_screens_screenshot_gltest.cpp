// The World Cup list with a locked gate, the match-begin dialog, the lives dialog and the
// shop's shirt tab, drawn through the GL backend on an offscreen 640 x 960 context with the
// packaged atlases and fonts, and checked by regions. With ZLM_SCREENSHOT_DIR set, each
// picture is also written there (docs/worldcup.png is the first one).
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/controller/c_world_cup.hpp"
#include "game/model/member.hpp"
#include "game/model/worldcup/world_cup_episode.hpp"
#include "game/model/worldcup/world_cup_item.hpp"
#include "game/view/ui/screenshot_fixture.hpp"
#include "game/view/ui/shop/v_shop.hpp"
#include "game/view/ui/shop/v_shop_design_browser.hpp"
#include "game/view/ui/worldcup/v_world_cup.hpp"
#include "game/view/ui/worldcup/v_world_cup_balls_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_gate_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_gate_friends_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_item.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_begin_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_ranking_dialog.hpp"
#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/utils/time_utils.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/controls/tab_set.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/text/timer.hpp"
#include "support/screenshot_pixels.hpp"

namespace {

using namespace game;
using testing_support::count;
using testing_support::Rgb;

// The packaged configuration with the skins merged in, as the configuration load gives it.
lib::Json configWithSkins() {
    lib::Json config = testing_support::readAssetJson("config/config.json");
    // The skins file wraps its data in a "skins" key of its own. Taking the inner value avoids a
    // second level, config["skins"]["skins"].
    config["skins"] = testing_support::readAssetJson("config/skins.json")["skins"];
    return config;
}

// The merged configuration goes to the base fixture, and the tests then share one path: fill and
// size a view, show it, let the world settle, draw a frame, and measure regions taken from the
// bounds of the widgets. Those bounds are read after settling, since a view may still be moving
// before.
struct GameScreensScreenshot : testing_support::GameScreenshotTest {
    GameScreensScreenshot() : GameScreenshotTest(configWithSkins()) {}
    static Rgb mean(const platform::Bitmap& b, platform::Rectangle r) {
        long sr = 0, sg = 0, sb = 0, n = 0;
        // count serves here as a plain walk over the region: the lambda adds up the channels, and
        // its return value and the total have no further use.
        count(b, r, [&](Rgb c) {
            sr += c.r;
            sg += c.g;
            sb += c.b;
            ++n;
            return true;
        });
        // An empty region leaves n at 0. Raising it to 1 gives black instead of a division by
        // zero.
        n = std::max(1L, n);
        return {static_cast<std::uint8_t>(sr / n), static_cast<std::uint8_t>(sg / n),
                static_cast<std::uint8_t>(sb / n)};
    }
    lib::Image* addBackground(testing_support::GameScreenWorld& w) {
        // Index 0 puts the picture behind the views in this layer, whether they are there already
        // or added later.
        auto* bg =
            w.root->layerViews->addChildAt(std::make_unique<lib::Image>(w.theme().picture(ui_assets::kBackground)), 0);
        bg->setWidth(640);
        bg->setHeight(960);
        return bg;
    }
};

TEST_F(GameScreensScreenshot, WorldCupListWithALockedGate) {
    if (!window) GTEST_SKIP() << "no offscreen GL";
    testing_support::GameScreenWorld w;
    addBackground(w);
    CWorldCup schedule;
    // The first level of 2018: its gate is available, highlighted and locked.
    profile->unlockedLevel = 0;
    // This first list only serves to find where the gate stands. The profile is then moved to that
    // point and the list is generated again. The index is used on both lists, so the order of the
    // items must not depend on the player's progress.
    const auto& first = schedule.generateWorldCupItems();
    std::size_t gate = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i].episode) {
            gate = i;
            break;
        }
    }
    // Zero is also the starting value of the index, so this stops the test both when no gate was
    // found and when nothing precedes it.
    ASSERT_GT(gate, 0u);
    // The item right after the gate must be a level, and its id becomes the newest unlocked one.
    profile->unlockedLevel = first[gate + 1].level->id;
    profile->stars = std::vector<std::uint32_t>(profile->unlockedLevel, 3);
    // With 5 as the unlocked level the vector has entries 0 to 4, and entry 3, the last but one,
    // drops to a single star. The index is unsigned, so the unlocked level must be at least 2.
    profile->stars[profile->unlockedLevel - 2] = 1;
    const auto& items = schedule.generateWorldCupItems();
    // Newest first, as the screen flow gives them.
    std::vector<std::shared_ptr<WorldCupItem>> shown;
    for (auto it = items.rbegin(); it != items.rend(); ++it) shown.push_back(std::make_shared<WorldCupItem>(*it));
    // Reversing the list mirrors the index: with 10 items and the gate at 6, its row is 10 - 1 - 6
    // = 3. The level generated just before it, at 5, lands in row 4, which is why gateRow + 1 is
    // the match below the gate.
    const int gateRow = static_cast<int>(items.size() - 1 - gate);
    auto* screen = w.root->layerViews->addChild(std::make_unique<VWorldCup>());
    screen->resize(640, 960);
    VWorldCup::Setup s;
    s.matches = shown;
    s.playFn = [](const std::shared_ptr<WorldCupLevel>&) {};
    s.workdcupGateFn = [](const std::shared_ptr<WorldCupEpisode>&) {};
    screen->setup(std::move(s));
    screen->centerAt(gateRow);
    w.settle();
    // The rows are fetched after centring and settling. A row with no renderer, or with one of
    // another type, gives null here and stops the test at the assertion.
    auto* gateView = dynamic_cast<VWorldCupItem*>(screen->list()->getItemRenderer(gateRow));
    auto* levelView = dynamic_cast<VWorldCupItem*>(screen->list()->getItemRenderer(gateRow + 1));
    ASSERT_TRUE(gateView && levelView);
    ASSERT_TRUE(gateView->highlighted());

    platform::Bitmap frame = drawFrame(w.stage);
    saveScreenshot(frame, "worldcup.png");
    const auto g = gateView->bounds(&w.stage);
    const auto l = levelView->bounds(&w.stage);
    EXPECT_GT(drawn(frame, {0, 0, 640, 960}), 95) << "background and rows cover the screen";
    // The highlighted gate's skin differs from the played match's below it.
    const Rgb gateColour = mean(frame, {g.x + 20, g.y + 10, 60, g.height - 20});
    const Rgb levelColour = mean(frame, {l.x + 20, l.y + 10, 60, l.height - 20});
    // The three channel differences are added: 200, 100, 50 against 190, 120, 45 gives 10 + 20 + 5
    // = 35, which passes.
    EXPECT_GT(std::abs(gateColour.r - levelColour.r) + std::abs(gateColour.g - levelColour.g) +
                  std::abs(gateColour.b - levelColour.b),
              30)
        << "the gate row takes the highlight skin";
    // The level row's flags stand at both ends.
    const auto fl = levelView->flagLeft()->bounds(&w.stage);
    const auto fr = levelView->flagRight()->bounds(&w.stage);
    EXPECT_LT(fl.x, l.x + l.width / 2);
    EXPECT_GT(fr.x, l.x + l.width / 2);
    EXPECT_LE(drawCalls, 20u);

    // The gate's dialog over the list, with its three big buttons.
    auto* dialog = w.ui.getDialog<VWorldCupGateDialog>();
    dialog->setup({gateView->highlighted() ? items[gate].episode : nullptr, [] {}, [] {}, [] {}});
    dialog->resize(600, 800);
    w.ui.showDialog(dialog);
    w.settle();
    frame = drawFrame(w.stage);
    saveScreenshot(frame, "worldcup_gate.png");
    // The inset of 20 and 10 units leaves the edges and corners of a button out of the measure.
    for (lib::Button* button : {dialog->bucksButton(), dialog->tokensButton(), dialog->askButton()}) {
        const auto b = button->bounds(&w.stage);
        EXPECT_GT(drawn(frame, {b.x + 20, b.y + 10, b.width - 40, b.height - 20}), 90);
    }
}

TEST_F(GameScreensScreenshot, MatchBeginAndLivesDialogs) {
    if (!window) GTEST_SKIP() << "no offscreen GL";
    testing_support::GameScreenWorld w;
    addBackground(w);
    auto* begin = w.ui.getDialog<VWorldCupMatchBeginDialog>();
    begin->setup(
        {std::make_shared<WorldCupLevel>(3, 2014, WorldCupLevel::MATCH_EIGHTHS, "br", "es", 34), nullptr, nullptr});
    begin->resize(600, 800);
    w.ui.showDialog(begin);
    w.settle();
    platform::Bitmap frame = drawFrame(w.stage);
    saveScreenshot(frame, "match_begin.png");
    const auto d = begin->bounds(&w.stage);
    const auto start = begin->start()->bounds(&w.stage);
    EXPECT_GT(drawn(frame, {d.x + 40, d.y + 40, d.width - 80, d.height - 80}), 90) << "the dialog's frame";
    // The two strips share the same rows, one inside the button and one near the left edge of the
    // dialog, so shading from top to bottom cannot pass for a contrast between them.
    const Rgb button = mean(frame, {start.x + 40, start.y + 20, start.width - 80, 20});
    const Rgb beside = mean(frame, {d.x + 30, start.y + 20, 10, 20});
    EXPECT_GT(std::abs(button.r - beside.r) + std::abs(button.g - beside.g) + std::abs(button.b - beside.b), 30)
        << "the play button stands out of the frame";
    const auto flag = begin->flagR()->bounds(&w.stage);
    EXPECT_GT(drawn(frame, {flag.x + 10, flag.y + 10, flag.width - 20, flag.height - 20}), 90) << "the opponent's flag";
    // The first dialog is hidden and the world settled, so that it is gone from the picture of the
    // next one.
    w.ui.hideDialog(begin);
    w.settle();

    profile->lives = 2;
    // The refill started a minute ago. Just the leading "13:" is compared below, so the exact
    // number of frames taken to settle does not matter as long as it stays within that minute.
    profile->liveTimerStart = lib::TimeUtils::now() - 60000;
    auto* balls = w.ui.getDialog<VWorldCupBallsDialog>();
    balls->setup({profile.get(), false, 0, [] {}, [] {}});
    balls->resize(600, 700);
    w.ui.showDialog(balls);
    w.settle();
    frame = drawFrame(w.stage);
    saveScreenshot(frame, "lives.png");
    const auto t = balls->timerText()->bounds(&w.stage);
    // A pixel is red when its red channel is over 150 and both others are under 110: 200, 60, 60
    // counts and 200, 150, 60 does not. The result is a number of pixels, not a percentage, as
    // digits fill little of their box.
    const int red =
        count(frame, {t.x, t.y, t.width, t.height}, [](Rgb c) { return c.r > 150 && c.g < 110 && c.b < 110; });
    EXPECT_GT(red, 50) << "the red countdown";
    EXPECT_EQ(balls->timerText()->text().substr(0, 3), "13:");  // 14 minutes less the time on screen
    const auto buy = balls->buyButton()->bounds(&w.stage);
    EXPECT_GT(drawn(frame, {buy.x + 20, buy.y + 10, buy.width - 40, buy.height - 20}), 90) << "the buy button";
}

// The friends' ranking with its three stars and the gate's friends dialog: both drawn inside
// their frames, the stars under the dialog's top edge and the ask button above its bottom one.
TEST_F(GameScreensScreenshot, RankingAndGateFriendsDialogs) {
    if (!window) GTEST_SKIP() << "no offscreen GL";
    testing_support::GameScreenWorld w;
    addBackground(w);
    auto* ranking = w.ui.getDialog<VWorldCupRankingDialog>();
    ranking->setup({});
    // The list is empty, so the dialog has to lay itself out without a single friend.
    ranking->setupRanking(std::make_shared<lib::FacebookRankingList>());
    ranking->resize(600, 800);
    w.ui.showDialog(ranking);
    w.settle();
    platform::Bitmap frame = drawFrame(w.stage);
    saveScreenshot(frame, "friends_ranking.png");
    const auto d = ranking->bounds(&w.stage);
    for (lib::Image* star : ranking->starImages()) {
        const auto b = star->bounds(&w.stage);
        EXPECT_GE(b.y, d.y) << "a star stands above the dialog";
        // The middle half of the box is measured, for 80 x 80 a square of 40 x 40, because a star
        // leaves the corners of its box open.
        EXPECT_GT(drawn(frame, {b.x + b.width / 4, b.y + b.height / 4, b.width / 2, b.height / 2}), 90);
    }
    w.ui.hideDialog(ranking);
    w.settle();

    auto* gate = w.ui.getDialog<VWorldCupGateFriendsDialog>();
    gate->setup({std::make_shared<WorldCupEpisode>(2018, false), [] {}});
    gate->resize(600, 500);
    w.ui.showDialog(gate);
    w.settle();
    frame = drawFrame(w.stage);
    saveScreenshot(frame, "gate_friends.png");
    const auto g = gate->bounds(&w.stage);
    const auto ask = gate->askButton()->bounds(&w.stage);
    // With y growing downwards, the button must end at least one padding above the dialog's
    // bottom: for a bottom at 730 and a padding of 20, at 710 or higher.
    EXPECT_LE(ask.bottom(), g.bottom() - gate->padding) << "the ask button sits on the bottom border";
    EXPECT_GT(drawn(frame, {ask.x + 20, ask.y + 10, ask.width - 40, ask.height - 20}), 90) << "the ask button";
}

TEST_F(GameScreensScreenshot, ShopShirtTab) {
    if (!window) GTEST_SKIP() << "no offscreen GL";
    testing_support::GameScreenWorld w;
    addBackground(w);
    auto* shop = w.root->layerViews->addChild(std::make_unique<VShop>());
    shop->resize(640, 960);
    std::vector<std::uint32_t> previewed;
    VShop::Setup s;
    s.ownedSkins = &profile->skins;
    s.currentSkin = 1;
    s.previewSkinFn = [&](std::uint32_t id) { previewed.push_back(id); };
    shop->setup(std::move(s));
    w.settle();
    platform::Bitmap frame = drawFrame(w.stage);
    saveScreenshot(frame, "shop_shirts.png");
    // Opening the shop must preview the current skin exactly once; a repeat or another id would
    // change the vector.
    EXPECT_EQ(previewed, std::vector<std::uint32_t>{1});
    const auto tabs = shop->tabSet()->bounds(&w.stage);
    EXPECT_GT(drawn(frame, {tabs.x + 5, tabs.y + 5, 90, 90}), 80) << "the back tab";
    const auto buy = shop->browser()->buy()->bounds(&w.stage);
    EXPECT_GT(drawn(frame, {buy.x + 20, buy.y + 10, buy.width - 40, buy.height - 20}), 90) << "the purchase button";
}

}
