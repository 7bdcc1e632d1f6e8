#include "game/g.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "game/c.hpp"
#include "game/controller/c_sound.hpp"
#include "game/services/i_tutorial.hpp"
#include "game/services/run_screens.hpp"
#include "game/services/game_object.hpp"
#include "support/game/scoped_registry.hpp"

namespace {

using game::C;
using game::G;

TEST(G, ServiceSlotsStartWithNullServices) {
    ASSERT_NE(G::game, nullptr);
    ASSERT_NE(G::cui, nullptr);
    ASSERT_NE(G::csound, nullptr);
    ASSERT_NE(G::ctutorial, nullptr);
    EXPECT_NE(G::cfacebook, nullptr);
    EXPECT_NE(G::cshop, nullptr);
    EXPECT_NE(G::cworldcup, nullptr);
    EXPECT_NE(G::theme, nullptr);
    // Callable without a screen, a sound device or a tutorial.
    G::cui->showUIEvent("distance", 100);
    G::csound->playPowerup("magnet");
    G::ctutorial->update(0, 820);
}

TEST(G, OutsideARunThereIsNoRunnerAndNoOffset) {
    EXPECT_EQ(G::mainplayer, nullptr);
    EXPECT_EQ(G::worldZ, 0);
}

TEST(G, TheGameObjectsTutorialIsTheRegistrysTutorial) {
    EXPECT_EQ(G::game->tutorial, G::ctutorial);
    EXPECT_EQ(G::game->ui, G::cui);
    EXPECT_EQ(G::game->sounds, G::csound);
    testing_support::ScopedRegistry registry;
    EXPECT_EQ(G::game->tutorial, G::ctutorial);
}

TEST(G, ScopedRegistryRestoresEverySlot) {
    game::RunScreens* before = G::cui;
    {
        testing_support::ScopedRegistry registry;
        G::worldZ = -250;
        G::cui->showUIEvent("score", "x");
        EXPECT_EQ(registry.cui.log.calls, std::vector<std::string>{"showUIEvent score x"});
    }
    EXPECT_EQ(G::cui, before);
    EXPECT_EQ(G::worldZ, 0);
}

TEST(C, CountryListsHoldTheSame32CodesOnceEach) {
    std::set<std::string_view> draw(C::COUNTRIES_2014.begin(), C::COUNTRIES_2014.end());
    std::set<std::string_view> forces(C::COUNTRIES_FORCES.begin(), C::COUNTRIES_FORCES.end());
    EXPECT_EQ(draw.size(), 32u);
    EXPECT_EQ(draw, forces);
}

TEST(C, LanesAndSpeeds) {
    EXPECT_EQ(C::SKY_COLOR, 8900331u);
    EXPECT_EQ(C::LAST_LANE - C::FIRST_LANE + 1, 3);
    EXPECT_LT(C::RUNNING_MIN_SPEED, C::RUNNING_MAX_SPEED);
}

}  // namespace
