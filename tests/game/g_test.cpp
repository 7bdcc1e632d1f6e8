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

// The start value stands on no services: an empty configuration, a guest account that keeps
// what is saved, nothing queued or paid, a desktop at full quality.
TEST(G, TheNullGameObjectKeepsSavesInItsGuestAccount) {
    EXPECT_TRUE(G::game->config.is_object());
    EXPECT_TRUE(G::game->config.empty());
    const lib::Json before = G::game->load();
    G::game->save(lib::Json{{"lives", 3}});
    EXPECT_EQ(G::game->load(), (lib::Json{{"lives", 3}}));
    G::game->localSave(before);
    EXPECT_EQ(G::game->load(), before);
    G::game->addAction("/log");
    G::game->trackEvent("level", "start_1");
    EXPECT_FALSE(G::game->consumePremium(1, "skin"));
    EXPECT_FALSE(G::game->isTactile());
    EXPECT_EQ(G::game->quality(), 2);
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
