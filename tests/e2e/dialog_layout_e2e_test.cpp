// Every dialog of the game opened through the booted game, in each of its five languages and at
// two window sizes: each dialog lies inside the stage, its parts inside its frame (the close
// button's overhang aside), its title clear of its close button, and every button's text inside
// its button, clear of the button's icon and price. Then the layout faults seen in a real window,
// one check each.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "game/controller/c_facebook.hpp"
#include "game/controller/c_world_cup.hpp"
#include "game/model/level/level_score.hpp"
#include "game/model/member.hpp"
#include "game/model/worldcup/world_cup_episode.hpp"
#include "game/model/worldcup/world_cup_item.hpp"
#include "game/model/worldcup/world_cup_level.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/main/v_main_menu.hpp"
#include "game/view/ui/main/v_purchase_balls_button.hpp"
#include "game/view/ui/main/v_purchase_button.hpp"
#include "game/view/ui/worldcup/v_world_cup.hpp"
#include "game/view/ui/worldcup/v_world_cup_balls_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_item.hpp"
#include "lib/localization/lang.hpp"
#include "lib/minigames/mini_game_facebook.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog_message.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_friends_dialog.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_share_dialog.hpp"
#include "lib/minigames/view/theme/mini_game_theme.hpp"
#include "lib/minigames/view/tutorial/v_mini_game_tutorial.hpp"
#include "lib/portal/facebook_friend.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"
#include "support/game/game_session.hpp"
#include "support/game/ranking_entry.hpp"

using game::G;
using testing_support::GameSession;

namespace {

using platform::DisplayObject;
using platform::Rectangle;

// The slack works in opposite directions in the two helpers below: inside() forgives an overhang
// of up to 1 unit, overlap() forgives a shared strip of up to 1 unit. Raising it makes both checks
// more lenient.
constexpr float kSlack = 1;  // rounding of halved positions

std::string show(const Rectangle& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

// Edges are compared one by one, each with the slack. Against an outer box running from 0 to 614,
// an inner box from -1 to 615 passes and one from -1.5 fails.
bool inside(const Rectangle& inner, const Rectangle& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.right() <= outer.right() + kSlack &&
           inner.bottom() <= outer.bottom() + kSlack;
}

// The shared area must be wider and taller than the slack, so boxes that touch, or that share a
// strip 1 unit thin in one direction, count as clear of each other.
bool overlap(const Rectangle& a, const Rectangle& b) {
    const Rectangle i = a.intersection(b);
    return i.width > kSlack && i.height > kSlack;
}

// Smallest box around both. An empty rectangle is neutral, which lets drawn() start from a default
// one without pulling the result towards (0, 0). Example: (10, 10, 20 x 20) with (25, 5, 30 x 10)
// has left 10, top 5, right 55 and bottom 30, giving (10, 5, 45 x 25).
Rectangle unite(const Rectangle& a, const Rectangle& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    const float l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    return {l, t, std::max(a.right(), b.right()) - l, std::max(a.bottom(), b.bottom()) - t};
}

// A rectangle of `object`'s own space on the stage.
Rectangle onStage(const DisplayObject& object, const Rectangle& local) {
    // Two opposite corners are mapped, then put in order with min and abs, so an object mirrored
    // by a negative scale still yields a rectangle of positive size.
    const platform::Point a = object.localToGlobal({local.x, local.y});
    const platform::Point b = object.localToGlobal({local.right(), local.bottom()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The logical box (w x h) of a widget on the stage.
Rectangle boxOnStage(const lib::Container& widget) { return onStage(widget, {0, 0, widget.w(), widget.h()}); }

// What is drawn of `object` on the stage: its visible pictures and texts (texts by their drawn
// lines), clipped where a scroller clips.
Rectangle drawn(const DisplayObject& object) {
    // Tests the object's own state; its ancestors' visibility and clipping are not looked up. A
    // hidden container returns here before its children are visited, so a whole hidden subtree
    // adds nothing to the union.
    if (!object.visible() || object.alpha() <= 0 || object.scaleX() == 0 || object.scaleY() == 0) return {};
    // Texts are sorted out before the container and plain-object branches, so they are measured by
    // textBounds(). An empty text counts as nothing drawn and cannot stretch its parent's area.
    if (const auto* text = dynamic_cast<const platform::TextField*>(&object)) {
        return text->text().empty() ? Rectangle{} : onStage(*text, text->textBounds());
    }
    const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&object);
    // A leaf that is neither text nor container. Its bounds are united with rectangles from
    // onStage(), so they have to be in stage coordinates too.
    if (!container) return object.bounds(nullptr);
    Rectangle all;
    for (std::size_t i = 0; i < container->numChildren(); ++i) all = unite(all, drawn(*container->childAt(i)));
    // The clip is applied to the finished union of the children. With nested scrollers each level
    // cuts its own share on the way back up, and content scrolled wholly out of sight drops out of
    // the parent's union.
    if (container->clipRect() && !all.isEmpty()) all = all.intersection(onStage(*container, *container->clipRect()));
    return all;
}

bool shownOnStage(DisplayObject& object) { return GameSession::shown(&object); }

// Every shown button under `root` whose box is not clipped away by a list.
void collectButtons(DisplayObject& object, std::vector<lib::Button*>& out, const Rectangle& clip) {
    // Walks depth first. The clip narrows on the way down and is handed on as a local copy, so one
    // list's clip does not affect its siblings.
    if (!object.visible()) return;
    Rectangle within = clip;
    auto* container = dynamic_cast<platform::DisplayObjectContainer*>(&object);
    if (container && container->clipRect()) within = within.intersection(onStage(*container, *container->clipRect()));
    // The button's whole box must lie within the clip: a row half scrolled out of a list is
    // skipped, since its text is cut by the scroller and not by a bad layout. The search continues
    // inside the button's own children.
    if (auto* button = dynamic_cast<lib::Button*>(&object); button && inside(boxOnStage(*button), within))
        out.push_back(button);
    if (!container) return;
    for (std::size_t i = 0; i < container->numChildren(); ++i) collectButtons(*container->childAt(i), out, within);
}

// The faults of one dialog on screen, one line each; empty when it is laid out well.
std::vector<std::string> layoutFaults(lib::VMiniGameDialog& dialog, const platform::Stage& stage) {
    // Faults are gathered as text instead of asserted here, so one pass reports everything wrong
    // with a dialog and the caller can put the dialog's name in front. Call it once the dialog is
    // at rest, because the positions are read as they are at that moment.
    std::vector<std::string> faults;
    const Rectangle screen{0, 0, stage.stageWidth(), stage.stageHeight()};
    const Rectangle whole = drawn(dialog);
    if (!inside(whole, screen)) faults.push_back("the dialog " + show(whole) + " runs past the stage " + show(screen));

    const Rectangle frame = boxOnStage(dialog);
    const float p = static_cast<float>(dialog.padding);
    for (std::size_t i = 0; i < dialog.numChildren(); ++i) {
        DisplayObject* part = dialog.childAt(i);
        const bool isClose = part == dialog.close();
        // The close button may hang over the frame by the dialog's padding on each side. With a
        // frame of (100, 200, 400 x 300) and a padding of 20, its room is (80, 180, 440 x 340);
        // the other parts must stay within the frame itself.
        const Rectangle room =
            isClose ? Rectangle{frame.x - p, frame.y - p, frame.width + 2 * p, frame.height + 2 * p} : frame;
        const Rectangle at = drawn(*part);
        if (!at.isEmpty() && !inside(at, room))
            faults.push_back(std::string("a part (") + typeid(*part).name() + ") at " + show(at) +
                             " leaves the frame " + show(frame));
    }
    if (dialog.title() && dialog.close() && dialog.close()->visible()) {
        const Rectangle title = drawn(*dialog.title()), close = drawn(*dialog.close());
        if (overlap(title, close))
            faults.push_back("the title \"" + dialog.title()->text() + "\" runs under the close button");
    }

    std::vector<lib::Button*> buttons;
    collectButtons(dialog, buttons, screen);
    for (lib::Button* button : buttons) {
        lib::Text* label = button->label();
        // Buttons with no label, a hidden one or an empty one have no text to place, so the three
        // checks below do not apply to them.
        if (!label || !label->visible() || label->text().empty()) continue;
        // The text is measured by its drawn lines and the button by its logical box, so a label
        // field larger than its text is not reported.
        const Rectangle text = drawn(*label), box = boxOnStage(*button);
        const std::string name = "the text \"" + label->text() + "\" " + show(text);
        if (!inside(text, box)) faults.push_back(name + " runs out of its button " + show(box));
        if (button->icon() && overlap(text, drawn(*button->icon()))) faults.push_back(name + " covers its icon");
        if (button->tag() && overlap(text, drawn(*button->tag())))
            faults.push_back(name + " runs into its price " + show(drawn(*button->tag())));
    }
    return faults;
}

using testing_support::rankingEntry;

// One window size. The name must contain an 'x': the test-name generator below replaces it, and
// std::string::replace throws when find() comes back with npos.
struct Window {
    const char* name;
    double width, height;
};
// Two shapes as well as two sizes: 614 / 921 is about 0.67 and 360 / 640 about 0.56, so the second
// window is narrower for its height.
constexpr Window kWindows[] = {{"614x921", 614, 921}, {"360x640", 360, 640}};
constexpr const char* kLanguages[] = {"en", "fr", "de", "pt", "es"};

class DialogLayout : public ::testing::TestWithParam<std::tuple<const char*, Window>> {
protected:
    // Builds a new session per language and window, as the window size is fixed when the session
    // is constructed, while the language is loaded into the booted game. A fatal failure here
    // keeps the test body from running, so no dialog is measured in the wrong language.
    void SetUp() override {
        session = std::make_unique<GameSession>(GameSession::Renderers{}, std::get<1>(GetParam()).width,
                                                std::get<1>(GetParam()).height);
        ASSERT_TRUE(session->boot());
        session->skipMenuHints();
        session->main().loadLang(std::get<0>(GetParam()));
        session->wait(0.2);
        ASSERT_EQ(session->main().lang->language(), std::get<0>(GetParam()));
    }

    // The dialog `open` puts on the dialog stack, once its slide-in has ended.
    lib::VMiniGameDialog* opened(const std::function<void()>& open) {
        // The dialog on top beforehand is remembered so that it ends the wait only when a
        // different one has taken its place and is shown.
        lib::VMiniGameDialog* before = session->topDialog();
        open();
        lib::VMiniGameDialog* now = nullptr;
        session->waitFor(
            [&] { return (now = session->topDialog()) != nullptr && now != before && GameSession::shown(now); }, 3);
        // Measuring during the slide-in would report a dialog still on its way as running past the
        // stage.
        session->wait(1);
        return now;
    }
    void closeAll() {
        // The limit of five rounds ends the loop even if a dialog stays on the stack or hiding one
        // brings up another. The wait gives each closing time to finish.
        for (int i = 0; i < 5 && session->topDialog(); ++i) {
            session->ui().hideDialog(session->topDialog());
            session->wait(0.5);
        }
    }

    std::unique_ptr<GameSession> session;
};

// The cases share one session and run in table order, so model state set by one, such as the
// member's lives, is still there for those after it. Faults are added as non-fatal failures, so a
// badly laid out dialog does not hide the results of the next.
TEST_P(DialogLayout, EveryDialogFitsTheStageAndEveryTextItsButton) {
    GameSession& s = *session;
    game::CUI& ui = s.ui();
    auto episode = std::make_shared<game::WorldCupEpisode>(2018, false);
    auto ranking = std::make_shared<lib::FacebookRanking>(std::make_shared<lib::FacebookRankingList>());
    // Long names put the ranking texts under strain; short ones would fit almost any layout.
    ranking->me = rankingEntry("Alexandrine Montgomery-Villeneuve", 1200, 1);
    ranking->friendBeaten = rankingEntry("Bartholomew Fitzgerald-Oyelaran", 800, 2);
    const game::LevelScore win(true, 980, 57, 150, 3), loss(false, 120, 4, 0, 0);
    std::shared_ptr<game::WorldCupLevel> first;
    // Picks the first item that has a level; items without one are passed over.
    for (const game::WorldCupItem& item : G::cworldcup->generateWorldCupItems()) {
        if (item.level && !first) first = item.level;
    }
    // Fatal on purpose: the cases below read first->id and hand the level to the dialogs.
    ASSERT_NE(first, nullptr);

    // The opener is stored as a function so that its preparation, such as setting the lives or the
    // current level, happens right before its own dialog and not while the table is built.
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        {"match begin", [&] { ui.showWorldCupMatchBegin(first); }},
        {"match end, won",
         [&] {
             G::cworldcup->setCurrentLevelId(static_cast<std::int32_t>(first->id));
             ui.showWorldCup(false);
             s.wait(0.5);
             ui.showWorldCupMatchEnd(win);
         }},
        {"match end, lost",
         [&] {
             G::cworldcup->setCurrentLevelId(static_cast<std::int32_t>(first->id));
             ui.showWorldCupMatchEnd(loss);
         }},
        {"gate", [&] { ui.showWorldCupGate(episode); }},
        {"gate friends", [&] { ui.showWorldCupGateFriends(episode); }},
        {"friends' ranking", [&] { ui.showWorldCupRanking(); }},
        {"lives, none left",
         [&] {
             // No lives and one missing are separate cases because the dialog's title and purchase
             // text differ between them.
             G::member->lives = 0;
             ui.showAddBalls();
         }},
        {"lives, one missing",
         [&] {
             G::member->lives = game::Member::MAX_LIVES() - 1;
             ui.showAddBalls();
         }},
        {"free lives", [&] { G::social->showInvitePopupFreeLives().silent(); }},
        {"friend beaten", [&] { ui.showFriendBeaten(win, first, ranking); }},
        {"continue offer", [&] { ui.showContinueDialog().silent(); }},
        {"options", [&] { ui.showOptions(); }},
        {"confirm", [&] { ui.showConfirm(s.main().lang->t("general.confirmPurchase")).silent(); }},
        {"get bucks", [&] { s.main().payments->showPayments(); }},
        {"requests", [&] { s.main().facebook->showRequests(lib::Json::array()).silent(); }},
        // Friends and shares need a social login; their dialogs come from the same theme.
        {"select friends", [&] { ui.showDialog(ui.theme().createFacebookFriendsDialog(), true).silent(); }},
        {"share", [&] { ui.showDialog(ui.theme().createFacebookShareDialog(), true).silent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lib::VMiniGameDialog* dialog = opened(c.open);
        if (!dialog) {
            ADD_FAILURE() << "no dialog came up";
            continue;
        }
        for (const std::string& fault : layoutFaults(*dialog, s.display()))
            ADD_FAILURE() << typeid(*dialog).name() << ": " << fault;
        // Clears the stack so that the next case is measured alone and opened() starts without an
        // old dialog on top.
        closeAll();
    }

    // An alert stands above the layers, outside the dialog stack.
    lib::VMiniGameDialogMessage* alert =
        ui.showAlert(s.main().lang->t("lib.error.text"), s.main().lang->t("lib.error.title"));
    // opened() would not find the alert, as it watches topDialog(). The pointer returned by
    // showAlert() is used instead, after a short wait.
    ASSERT_NE(alert, nullptr);
    s.wait(0.5);
    for (const std::string& fault : layoutFaults(*alert, s.display())) ADD_FAILURE() << "alert: " << fault;
}

// Five languages times two windows give ten tests.
INSTANTIATE_TEST_SUITE_P(FiveLanguagesTwoWindows, DialogLayout,
                         ::testing::Combine(::testing::ValuesIn(kLanguages), ::testing::ValuesIn(kWindows)),
                         [](const auto& info) {
                             // Builds names such as "en_614by921" from "en" and "614x921". They
                             // must differ between parameters, which the language and window pair
                             // ensures.
                             std::string window = std::get<1>(info.param).name;
                             return std::string(std::get<0>(info.param)) + "_" +
                                    window.replace(window.find('x'), 1, "by");
                         });

}

namespace {

// The faults seen in a real window at its default size, in English.
class LayoutFaults : public ::testing::Test {
protected:
    // The menu hints are left on, because the first test measures one of them; the other two tests
    // dismiss them themselves.
    void SetUp() override { ASSERT_TRUE(s.boot()); }
    GameSession s{GameSession::Renderers{}, 614, 921};
};

TEST_F(LayoutFaults, MenuLabelsSitOnTheirButtonsAndTheHintsContinueClearsTheHeader) {
    game::VMainMenu* menu = s.ui().mainMenu();
    ASSERT_NE(menu, nullptr);
    for (lib::Button* button : {static_cast<lib::Button*>(menu->worldcup), static_cast<lib::Button*>(menu->arcade)}) {
        const Rectangle text = drawn(*button->label()), box = boxOnStage(*button);
        SCOPED_TRACE(button->label()->text());
        // Compares horizontal centres with a tolerance of 2 units. A button from 200 to 400 has
        // its centre at 300, so a label centred at 301 passes and one at 303 fails.
        EXPECT_NEAR(text.x + text.width / 2, box.x + box.width / 2, 2 * kSlack);
    }

    // The first hint points at the World Cup button, low on the screen: its continue button,
    // shown after a while, stands at the top.
    lib::VMiniGameTutorial* hint = s.ui().tutorial();
    ASSERT_NE(hint, nullptr);
    // The null check on nextButton() stands before the shown check because the button may not
    // exist yet while the hint is already up.
    ASSERT_TRUE(s.waitFor(
        [&] { return GameSession::shown(hint) && hint->nextButton() && GameSession::shown(hint->nextButton()); }, 8));
    const Rectangle next = boxOnStage(*hint->nextButton());
    game::VHeader& header = *s.ui().main->header;
    // The casts bring the header's different button classes to one pointer type, which a braced
    // list in a range-based for needs.
    for (lib::Button* button : {static_cast<lib::Button*>(header.shop), header.options, header.facebook, header.ranking,
                                static_cast<lib::Button*>(static_cast<game::VPurchaseButton*>(header.balls)),
                                static_cast<lib::Button*>(header.tokens), static_cast<lib::Button*>(header.premium)}) {
        // A header button that is not shown cannot be covered, so its box is not compared.
        if (!shownOnStage(*button)) continue;
        EXPECT_FALSE(overlap(next, boxOnStage(*button)))
            << "the continue button " << show(next) << " covers " << show(boxOnStage(*button));
    }
}

TEST_F(LayoutFaults, AGateRowShowsItsKeyAndItsPriceWhileLocked) {
    s.skipMenuHints();
    s.ui().showWorldCup(false);
    s.wait(1);
    game::VWorldCup* list = s.ui().worldCup();
    ASSERT_NE(list, nullptr);
    const auto& matches = list->current().matches;
    int gate = -1;
    // A gate row has an episode but no level, and it counts here while that episode is locked. The
    // search stops at the first; its index is used again to scroll the list and to fetch the row's
    // view.
    for (std::size_t i = 0; i < matches.size() && gate < 0; ++i) {
        if (matches[i]->episode && !matches[i]->level && !matches[i]->episode->unlocked) gate = static_cast<int>(i);
    }
    ASSERT_GE(gate, 0) << "the schedule has a locked episode";
    // The row is brought into view before it is fetched, since the checks below require its key
    // and price to be shown on the stage.
    list->centerAt(gate);
    s.wait(0.5);
    auto* row = dynamic_cast<game::VWorldCupItem*>(list->list()->getItemRenderer(gate));
    ASSERT_NE(row, nullptr);
    const Rectangle box = boxOnStage(*row);
    // Shown is asserted first because drawn() returns an empty rectangle for something hidden,
    // which would say nothing about where the key sits.
    ASSERT_TRUE(shownOnStage(*row->gateKey()));
    EXPECT_TRUE(inside(drawn(*row->gateKey()), box));
    ASSERT_TRUE(shownOnStage(*row->gatePrice()));
    // The expected price goes through the language's own number formatting, so the comparison
    // holds however that writes digits and separators.
    EXPECT_EQ(row->gatePrice()->label()->text(), s.main().lang->number(matches[gate]->episode->tokenPrice()));
    EXPECT_TRUE(inside(drawn(*row->gatePrice()), box));
    EXPECT_FALSE(overlap(drawn(*row->gatePrice()), drawn(*row->episodeTitle())));
}

TEST_F(LayoutFaults, TheLivesDialogCountsOneBallInTheSingular) {
    s.skipMenuHints();
    const std::uint32_t max = game::Member::MAX_LIVES();
    struct Case {
        std::uint32_t lives;
        const char* title;
        const char* purchase;
        std::uint32_t missing;
    };
    // The missing count is the maximum less the lives: with a maximum of 5 the rows are 0 lives
    // and 5 missing, 4 and 1, 3 and 2. One missing ball takes the singular purchase text, and no
    // lives takes its own title. The maximum must be at least 3, or the last two rows would fall
    // on the zero-lives case or wrap below zero.
    for (const Case& c : {Case{0, "wc.balls.title", "wc.balls.purchase", max},
                          Case{max - 1, "wc.balls.titleMore", "wc.balls.purchaseOne", 1},
                          Case{max - 2, "wc.balls.titleMore", "wc.balls.purchase", 2}}) {
        SCOPED_TRACE(c.lives);
        // Set before the dialog is opened, so that the dialog comes up for this number of lives.
        G::member->lives = c.lives;
        s.ui().showAddBalls();
        game::VWorldCupBallsDialog* balls = nullptr;
        ASSERT_TRUE(s.waitFor([&] { return (balls = s.dialogShown<game::VWorldCupBallsDialog>()) != nullptr; }, 2));
        // Expected texts come from the same language table, so this checks which key is chosen and
        // the count put into it, not the wording.
        EXPECT_EQ(balls->title()->text(), s.main().lang->t(c.title));
        EXPECT_EQ(balls->buyButton()->label()->text(), s.main().lang->t(c.purchase, lib::Json{{"balls", c.missing}}));
        // Without hiding it, the next round's wait could be satisfied by this dialog and compare
        // its old texts.
        s.ui().hideDialog(balls);
        s.wait(0.5);
    }
}

}
