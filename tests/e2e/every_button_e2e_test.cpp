// Every button the game shows does something a player can see. Screen by screen (how each is
// reached is one row of a table), the shown, enabled buttons and list rows that a finger
// reaches are found by walking the display tree, and each is pressed in a freshly booted game: afterwards a dialog
// opened or closed, a text, a toggle or a tab changed, the screen changed, an address went to the browser, or the game
// restarted. Nothing found by the walk may stay silent.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/controller/c_level.hpp"
#include "game/controller/c_world_cup.hpp"
#include "game/model/level/level.hpp"
#include "game/model/level/level_score.hpp"
#include "game/model/member.hpp"
#include "game/model/worldcup/world_cup_episode.hpp"
#include "game/model/worldcup/world_cup_item.hpp"
#include "game/model/worldcup/world_cup_level.hpp"
#include "game/view/ui/arcade/v_arcade.hpp"
#include "game/view/ui/game/v_game_over_dialog.hpp"
#include "game/view/ui/game/v_gui.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/main/v_main_menu.hpp"
#include "game/view/ui/main/v_purchase_balls_button.hpp"
#include "game/view/ui/main/v_purchase_button.hpp"
#include "game/view/ui/main/v_tab_button.hpp"
#include "game/view/ui/shop/v_shop.hpp"
#include "game/view/ui/worldcup/v_world_cup.hpp"
#include "game/view/ui/worldcup/v_world_cup_gate_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_begin_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_end_dialog.hpp"
#include "lib/multiplatform/device/device_api_desktop.hpp"
#include "lib/widgets/containers/infinite_container_item.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/text/text.hpp"
#include "support/game/game_session.hpp"

using game::G;
using testing_support::GameSession;

namespace {

std::string typeName(const platform::DisplayObject& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

template <class F>
void walk(platform::DisplayObject* object, const F& visit) {
    if (!object || !object->visible()) return;
    visit(object);
    if (auto* container = dynamic_cast<platform::DisplayObjectContainer*>(object)) {
        for (std::size_t i = 0; i < container->numChildren(); ++i) walk(container->childAt(i), visit);
    }
}

// What a player can tell about the screen: every shown object with its text or toggle state.
using Picture = std::map<const platform::DisplayObject*, std::string>;

Picture picture(GameSession& s) {
    Picture seen;
    walk(&s.display(), [&](platform::DisplayObject* o) {
        std::string& about = seen[o];
        about = typeName(*o);
        if (auto* text = dynamic_cast<lib::Text*>(o)) about += " \"" + text->text() + "\"";
        if (auto* button = dynamic_cast<lib::Button*>(o)) about += button->selected() ? " selected" : "";
    });
    return seen;
}

// What a finger can press now: buttons (enabled) and the rows of the lists that pick the row
// under the finger, shown and the first thing under their centre.
std::vector<platform::DisplayObject*> pressable(GameSession& s) {
    std::vector<platform::DisplayObject*> found;
    walk(&s.display(), [&](platform::DisplayObject* o) {
        auto* button = dynamic_cast<lib::Button*>(o);
        if (button ? !button->enabled() : !dynamic_cast<lib::IInfiniteContainerItem*>(o)) return;
        if (o->width() <= 0 || o->height() <= 0) return;
        const platform::Point centre = o->localToGlobal({o->width() / 2, o->height() / 2});
        for (platform::DisplayObject* hit = s.display().hitTest(centre); hit; hit = hit->parent()) {
            if (hit == o) {
                found.push_back(o);
                return;
            }
        }
    });
    return found;
}

game::VHeader& header(GameSession& s) { return *s.ui().main->header; }

// A button as the report names it: its class and its label, or its place in the header.
std::string describe(GameSession& s, platform::DisplayObject& button) {
    game::VHeader& h = header(s);
    const std::pair<platform::DisplayObject*, const char*> inHeader[] = {
        {static_cast<lib::Button*>(h.tokens), "header tokens"},
        {static_cast<lib::Button*>(h.premium), "header premium"},
        {static_cast<lib::Button*>(h.balls), "header lives"},
        {static_cast<lib::Button*>(h.shop), "header shop"},
        {h.options, "header options"},
        {h.facebook, "header requests"},
        {h.ranking, "header ranking star"},
        {h.achievements, "header achievements"},
        {h.offerwall, "header offerwall"}};
    for (const auto& [field, name] : inHeader) {
        if (field == &button) return name;
    }
    std::string name = typeName(button);
    auto* labelled = dynamic_cast<lib::Button*>(&button);
    if (labelled && labelled->label() && !labelled->label()->text().empty())
        name += " \"" + labelled->label()->text() + "\"";
    return name;
}

// The game as the desktop app runs it, with the addresses it opens and its restarts recorded.
struct DesktopGame {
    ::testing::AssertionResult boot() {
        return s.boot({}, [this](game::CMain& main) {
            main.external().device = std::make_unique<lib::DeviceAPIDesktop>(stage);
            main.openUrl = [this](const std::string&) { ++urls; };
            main.bootHandler = [this] { ++reboots; };
        });
    }
    testing_support::FakeAppStage stage;  // before the session: the game's device stands on it
    GameSession s;
    int urls = 0;
    int reboots = 0;
};

// What changed between two pictures, leaving out the objects that change by themselves
// (countdowns, the running score).
std::string changes(const Picture& before, const Picture& after,
                    const std::set<const platform::DisplayObject*>& restless) {
    std::ostringstream out;
    for (const auto& [object, about] : after) {
        if (restless.count(object)) continue;
        auto was = before.find(object);
        if (was == before.end()) out << "+ " << about << "; ";
        else if (was->second != about) out << "~ " << about << "; ";
    }
    for (const auto& [object, about] : before) {
        if (!restless.count(object) && !after.count(object)) out << "- " << about << "; ";
    }
    return out.str();
}

constexpr double kSettle = 1.5;  // seconds a press gets to show its effect (dialogs fade in)

void settle(GameSession& s) { s.wait(kSettle); }

// How a screen is reached from a fresh boot; false when it could not be.
using Reach = std::function<bool(GameSession&)>;

bool menu(GameSession& s) {
    s.skipMenuHints();
    return s.waitFor([&] { return GameSession::shown(s.ui().mainMenu()); }, 3);
}

template <class D>
bool dialogFrom(GameSession& s, lib::Button* opener) {
    if (!s.tap(opener)) return false;
    const bool came = s.waitFor([&] { return s.dialogShown<D>() != nullptr; }, 3);
    settle(s);
    return came;
}

bool anyDialogFrom(GameSession& s, lib::Button* opener) {
    lib::VMiniGameDialog* before = s.topDialog();
    if (!s.tap(opener)) return false;
    const bool came =
        s.waitFor([&] { return s.topDialog() && s.topDialog() != before && GameSession::shown(s.topDialog()); }, 3);
    settle(s);
    return came;
}

bool worldCupList(GameSession& s) {
    if (!menu(s) || !s.tap(s.ui().mainMenu()->worldcup)) return false;
    const bool came = s.waitFor([&] { return s.ui().worldCup() && GameSession::shown(s.ui().worldCup()); }, 3);
    settle(s);
    return came;
}

bool gate(GameSession& s) {
    if (!worldCupList(s)) return false;
    for (const auto& row : s.ui().worldCup()->current().matches) {
        if (row->episode && !row->level && !row->episode->unlocked) {
            s.ui().showWorldCupGate(row->episode);
            const bool came = s.waitFor([&] { return s.dialogShown<game::VWorldCupGateDialog>() != nullptr; }, 3);
            settle(s);
            return came;
        }
    }
    return false;
}

bool matchBegin(GameSession& s) {
    if (!menu(s)) return false;
    const bool came = s.openMatch(0) != nullptr;
    settle(s);
    return came;
}

bool runHud(GameSession& s) { return menu(s) && s.startArcade(); }

bool paused(GameSession& s) {
    if (!runHud(s) || !s.tap(s.ui().gui->pause())) return false;
    settle(s);
    return true;
}

bool continueOffer(GameSession& s) {
    if (!runHud(s)) return false;
    const bool came = s.waitFor([&] { return s.dialogShown<game::VGameOverDialog>() != nullptr; }, 60);
    s.wait(0.5);
    return came;
}

// A World Cup match as the run leaves it, then its end dialog.
bool matchEnd(GameSession& s, bool won) {
    if (!menu(s)) return false;
    const std::uint32_t levelId = 0;
    const game::LevelScore score =
        won ? game::LevelScore(true, 1200, 30, 50, 2) : game::LevelScore(false, 300, 4, 0, 0);
    G::member->unlockedLevel = levelId;
    G::cworldcup->generateWorldCupItems();
    G::cworldcup->setCurrentLevelId(static_cast<std::int32_t>(levelId));
    if (score.success) G::member->levelCompleted(levelId, score.score, score.tokens, score.stars);
    static game::Level story({}, game::Level::MODE_STORY);
    G::clevel->setup(story);
    s.ui().showGameOver(score);
    const bool came = s.waitFor([&] { return s.dialogShown<game::VWorldCupMatchEndDialog>() != nullptr; }, 2);
    s.wait(4);  // the result animation, then its buttons
    return came;
}

bool arcadeResults(GameSession& s) {
    if (!menu(s)) return false;
    s.ui().showArcade(game::LevelScore(false, 450, 12, 0, 0));
    const bool came = s.waitFor([&] { return s.ui().arcade() && GameSession::shown(s.ui().arcade()); }, 3);
    settle(s);
    return came;
}

bool shopTab(GameSession& s, int tab) {
    if (!menu(s)) return false;
    s.ui().showShop(tab);
    const bool came = s.waitFor([&] { return s.ui().shop() && GameSession::shown(s.ui().shop()); }, 3);
    settle(s);
    return came;
}

struct Screen {
    const char* name;
    Reach reach;
};

const std::vector<Screen>& screens() {
    static const std::vector<Screen> table = {
        {"main menu", menu},
        {"options", [](GameSession& s) { return menu(s) && anyDialogFrom(s, header(s).options); }},
        // No requests screen on a desktop without a social network: the header's envelope
        // answers "not available" (pressed on the main menu).
        {"ranking", [](GameSession& s) { return menu(s) && anyDialogFrom(s, header(s).ranking); }},
        {"World Cup list", worldCupList},
        {"lives", [](GameSession& s) { return worldCupList(s) && anyDialogFrom(s, header(s).balls); }},
        {"gate", gate},
        {"match begin", matchBegin},
        {"run HUD", runHud},
        {"pause", paused},
        {"continue offer", continueOffer},
        {"won match end", [](GameSession& s) { return matchEnd(s, true); }},
        {"lost match end", [](GameSession& s) { return matchEnd(s, false); }},
        {"arcade results", arcadeResults},
        {"shop: shirts", [](GameSession& s) { return shopTab(s, 1); }},
        {"shop: power-ups", [](GameSession& s) { return shopTab(s, 2); }},
        {"shop: tokens", [](GameSession& s) { return shopTab(s, 3); }},
    };
    return table;
}

// Buttons that lead to the screen they stand on, so a press rightly changes nothing.
const std::set<std::string>& leadHere() {
    static const std::set<std::string> here = {
        "lives / header lives",          // the lives dialog is open already
        "shop: tokens / header tokens",  // the token packs are shown already
    };
    return here;
}

std::string key(const Screen& screen, const std::string& button) { return std::string(screen.name) + " / " + button; }

bool listed(const std::set<std::string>& list, const Screen& screen, const std::string& button) {
    return list.count(button) > 0 || list.count(key(screen, button)) > 0;
}

class EveryButtonE2E : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EveryButtonE2E, EveryShownButtonDoesSomethingAPlayerCanSee) {
    {
        const Screen& screen = screens()[GetParam()];
        SCOPED_TRACE(screen.name);
        std::vector<std::string> names;
        {
            DesktopGame game;
            GameSession& s = game.s;
            ASSERT_TRUE(game.boot());
            ASSERT_TRUE(screen.reach(s)) << "the screen could not be reached";
            for (platform::DisplayObject* button : pressable(s)) names.push_back(describe(s, *button));
        }
        EXPECT_FALSE(names.empty()) << "a screen without a button to press";
        // Each press in a game of its own, so no press leans on another.
        std::map<std::string, int> seenBefore;
        for (const std::string& name : names) {
            const int nth = seenBefore[name]++;
            SCOPED_TRACE(name + " #" + std::to_string(nth));
            DesktopGame game;
            GameSession& s = game.s;
            ASSERT_TRUE(game.boot());
            ASSERT_TRUE(screen.reach(s));
            platform::DisplayObject* target = nullptr;
            int same = 0;
            for (platform::DisplayObject* button : pressable(s)) {
                if (describe(s, *button) == name && same++ == nth) target = button;
            }
            ASSERT_NE(target, nullptr) << "the button is gone on a second visit";
            // The tab showing now, and a way to where the player already is, rightly do nothing.
            auto* tab = dynamic_cast<game::VTabButton*>(target);
            if ((tab && tab->selected()) || listed(leadHere(), screen, name)) continue;

            // What moves by itself is left out of the comparison.
            const Picture first = picture(s);
            settle(s);
            const Picture still = picture(s);
            std::set<const platform::DisplayObject*> restless;
            for (const auto& [object, about] : still) {
                auto was = first.find(object);
                if (was == first.end() || was->second != about) restless.insert(object);
            }
            for (const auto& entry : first) {
                if (!still.count(entry.first)) restless.insert(entry.first);
            }
            const int urls = game.urls, reboots = game.reboots;

            ASSERT_TRUE(s.tap(target));
            settle(s);
            const std::string seen = changes(still, picture(s), restless);
            const bool didSomething = !seen.empty() || game.urls != urls || game.reboots != reboots;
            EXPECT_TRUE(didSomething) << key(screen, name) << " shows nothing when pressed";
            if (didSomething) std::cout << "[pressed] " << key(screen, name) << ": " << seen.substr(0, 200) << "\n";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryButtonE2E, ::testing::Range<std::size_t>(0, screens().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name;
                             for (char c : std::string(screens()[info.param].name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

}
