/*
 * Taps through the world cup screen in a test world and checks which callbacks run, what the rows
 * draw and how a new setup resets the list. Tests build entries with the two item helpers and pass
 * them to show(), which installs a setup and settles the world before rows are looked up by index.
 * The callbacks write short strings into one shared log, so a tap nobody handles shows as an empty
 * log.
 */
#include "game/view/ui/worldcup/v_world_cup.hpp"

#include <gtest/gtest.h>

#include "game/model/worldcup/world_cup_item.hpp"
#include "game/view/ui/screen_fixture.hpp"
#include "game/view/ui/worldcup/v_world_cup_item.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"

namespace {

using game::VWorldCup;
using game::VWorldCupItem;
using game::WorldCupEpisode;
using game::WorldCupItem;
using game::WorldCupLevel;
using testing_support::ScreenTest;

// Fills only the level pointer and leaves the episode as constructed; gateItem() does the reverse,
// and that is how a row tells a match from a gate.
std::shared_ptr<WorldCupItem> levelItem(bool available, bool highlighted, std::uint32_t id, std::uint32_t stars = 0) {
    auto item = std::make_shared<WorldCupItem>(available, highlighted);
    item->level = std::make_shared<WorldCupLevel>(id, 2014, WorldCupLevel::MATCH_EIGHTHS, "br", "es", 34, stars);
    return item;
}

std::shared_ptr<WorldCupItem> gateItem(bool available, bool highlighted, std::uint32_t year, bool unlocked) {
    auto item = std::make_shared<WorldCupItem>(available, highlighted);
    item->episode = std::make_shared<WorldCupEpisode>(year, unlocked);
    return item;
}

class GameWorldCupScreen : public ScreenTest {
protected:
    GameWorldCupScreen() {
        // The root owns the screen and the fixture keeps a plain pointer, usable only while the
        // root holds it.
        screen = world.root->addChild(std::make_unique<VWorldCup>());
        screen->resize(640, 960);
    }
    // Without callbacks the play and gate functions stay empty, while the back function is set in
    // both cases.
    void show(std::vector<std::shared_ptr<WorldCupItem>> items, bool withCallbacks = true) {
        VWorldCup::Setup s;
        s.matches = std::move(items);
        if (withCallbacks) {
            s.playFn = [this](const std::shared_ptr<WorldCupLevel>& l) {
                asked.push_back("play " + std::to_string(l->id));
            };
            s.workdcupGateFn = [this](const std::shared_ptr<WorldCupEpisode>& e) {
                asked.push_back("gate " + std::to_string(e->year));
            };
        }
        s.backFn = [this] { asked.push_back("back"); };
        screen->setup(std::move(s));
        world.settle();
    }
    // Gives null when the list's renderer is null or of another type, so tests assert on it before
    // the first use.
    VWorldCupItem* row(int index) { return dynamic_cast<VWorldCupItem*>(screen->list()->getItemRenderer(index)); }

    VWorldCup* screen = nullptr;
    std::vector<std::string> asked;
};

TEST_F(GameWorldCupScreen, ClickRules) {
    struct Case {
        const char* name;
        std::shared_ptr<WorldCupItem> item;
        bool withCallbacks;
        std::vector<std::string> asked;
    };
    const std::vector<Case> cases = {
        {"available level plays", levelItem(true, false, 4), true, {"play 4"}},
        {"highlighted level plays", levelItem(true, true, 5), true, {"play 5"}},
        {"locked level does nothing", levelItem(false, false, 6), true, {}},
        {"highlighted locked gate opens", gateItem(true, true, 2018, false), true, {"gate 2018"}},
        {"open gate does nothing", gateItem(true, false, 2018, true), true, {}},
        {"unavailable gate does nothing", gateItem(false, false, 2022, false), true, {}},
        {"without both callbacks nothing is handled", levelItem(true, true, 7), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        show({c.item});
        // The case without callbacks gets them first and then a setup lacking them, so its empty
        // log also proves that the earlier functions are not kept.
        if (!c.withCallbacks) show({c.item}, false);
        ASSERT_NE(row(0), nullptr);
        world.tapOn(*row(0));
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(GameWorldCupScreen, ClickOnNoEntryAndBackButton) {
    show({levelItem(true, true, 0)});
    world.tap({320, 900});  // below the only row
    EXPECT_TRUE(asked.empty());
    world.tapOn(*screen->back());
    EXPECT_EQ(asked, std::vector<std::string>{"back"});
}

TEST_F(GameWorldCupScreen, RowsDrawTheirEntry) {
    show({levelItem(true, false, 0, 3), gateItem(false, false, 2018, false), levelItem(false, true, 9, 1),
          std::make_shared<WorldCupItem>(true, false)});
    VWorldCupItem* match = row(0);
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->enabled());
    // The label counts from one: id 0 is drawn as "1".
    EXPECT_EQ(match->level()->text(), "1");
    EXPECT_TRUE(match->stars()->visible());
    EXPECT_EQ(match->stars()->texture(), world.theme().picture("world_cup_stars_3"));
    // The 34 that levelItem() passes in comes back as the second line of the title, "34'".
    EXPECT_EQ(match->title()->text(), world.lang.t("wc.match.2") + "\n34'");
    EXPECT_FALSE(match->episodeTitle()->visible());
    EXPECT_FALSE(match->highlighted());

    VWorldCupItem* gate = row(1);
    EXPECT_FALSE(gate->enabled());
    EXPECT_EQ(gate->state(), lib::Button::STATE_DISABLED);
    EXPECT_TRUE(gate->episodeTitle()->visible());
    EXPECT_EQ(gate->episodeTitle()->text(), world.lang.t("wc.year", lib::Json{{"year", 2018}}));
    for (auto* part : std::initializer_list<platform::DisplayObject*>{gate->stars(), gate->level(), gate->flagLeft(),
                                                                      gate->flagRight(), gate->title()}) {
        EXPECT_FALSE(part->visible());
    }
    EXPECT_TRUE(row(2)->highlighted());
    EXPECT_FALSE(row(2)->enabled());
    // An entry with neither level nor episode must still get a row, with both titles hidden.
    VWorldCupItem* empty = row(3);
    EXPECT_FALSE(empty->episodeTitle()->visible());
    EXPECT_FALSE(empty->title()->visible());
}

TEST_F(GameWorldCupScreen, SetupReplacesEntriesAndClearsSelection) {
    show({levelItem(true, true, 0), levelItem(true, false, 1)});
    world.tapOn(*row(1));
    EXPECT_EQ(screen->list()->selectedIndex(), 1);
    show({levelItem(true, true, 2)});
    // Index 1 from the tap would lie outside the new list of one entry, so setup has to drop the
    // selection to -1.
    EXPECT_EQ(screen->list()->selectedIndex(), -1);
    ASSERT_TRUE(screen->list()->items());
    EXPECT_EQ(screen->list()->items()->size(), 1u);
}

}
