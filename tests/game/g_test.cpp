/*
 * Checks the global slots that game code reaches through G, as they stand before a run, and some
 * of the constants in C. The start values are null services that callers can use without testing
 * for null first, and RegistrySnapshot::initial() gives access to them apart from whatever G
 * points at now. The slots are shared by the whole process, so tests that change one put it back,
 * by hand or through ScopedRegistry.
 */
#include "game/g.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "game/c.hpp"
#include "game/controller/c_level.hpp"
#include "game/controller/c_map.hpp"
#include "game/controller/c_powerup.hpp"
#include "game/controller/c_run.hpp"
#include "game/controller/c_shop.hpp"
#include "game/controller/c_sound.hpp"
#include "game/controller/c_world_cup.hpp"
#include "game/model/level/level.hpp"
#include "game/model/map/map.hpp"
#include "game/model/member.hpp"
#include "game/registry_snapshot.hpp"
#include "game/services/game_object.hpp"
#include "game/services/i_tutorial.hpp"
#include "game/services/run_screens.hpp"
#include "support/game/scoped_registry.hpp"

namespace {

using game::C;
using game::G;

TEST(G, ServiceSlotsStartWithNullServices) {
    ASSERT_NE(G::game, nullptr);
    // Asserted rather than expected, because a call at the end of the test goes through this
    // pointer.
    ASSERT_NE(G::screens, nullptr);
    ASSERT_NE(G::csound, nullptr);
    ASSERT_NE(G::tutorial, nullptr);
    EXPECT_NE(G::social, nullptr);
    EXPECT_NE(G::cshop, nullptr);
    EXPECT_NE(G::cworldcup, nullptr);
    EXPECT_NE(G::theme, nullptr);
    // Callable without a screen, a sound device or a tutorial.
    G::screens->showUIEvent("distance", 100);
    G::csound->playPowerup("magnet");
    G::tutorial->update(0, 820);
}

// A slot held by value cannot be null, so only raw pointers are compared; if constexpr keeps the
// comparison from being compiled for the other types.
template <class T>
bool emptyPointer(const T& slot) {
    if constexpr (std::is_pointer_v<T>) {
        return slot == nullptr;
    } else {
        return false;
    }
}

TEST(G, EveryLongLivedSlotStartsWithAService) {
    using namespace game;
    const RegistrySnapshot& start = RegistrySnapshot::initial();
    std::vector<std::string_view> empty;
// ZLM_G_SLOTS expands this for the slots it lists, and #name turns a slot's name into text for the
// report. mainplayer is let through because there is no runner outside a run.
#define ZLM_G_CHECK_FILLED(type, name) \
    if (emptyPointer(start.name) && std::string_view(#name) != "mainplayer") empty.push_back(#name);
    // empty.front() below is evaluated only when the expectation fails, that is, when the list has
    // an entry.
    ZLM_G_SLOTS(ZLM_G_CHECK_FILLED)
#undef ZLM_G_CHECK_FILLED
    EXPECT_TRUE(empty.empty()) << empty.front();
}

// Whatever a caller does to them, the start services keep nothing for the next caller.
TEST(G, NullServicesKeepNothing) {
    using namespace game;
    const RegistrySnapshot& start = RegistrySnapshot::initial();
    Member profile{Member::Guest{}};
    Level level;

    start.cshop->setup(&profile);
    EXPECT_EQ(start.cshop->member(), nullptr);
    EXPECT_TRUE(start.cworldcup->generateWorldCupItems().empty());
    EXPECT_EQ(start.cworldcup->generateEpisode(), nullptr);
    start.cpowerup->setup(profile.powerups);
    EXPECT_TRUE(start.cpowerup->list.empty());
    EXPECT_TRUE(start.cpowerup->getHashmap().empty());
    start.clevel->setup(level);
    EXPECT_EQ(start.clevel->currentLevel(), nullptr);
    EXPECT_EQ(start.cmap->retrieve(ElementClass::Coin), nullptr);
    start.crun->startArcade();
    start.crun->pauseGame();
    EXPECT_EQ(start.crun->phase(), CRun::RunPhase::Menu);
    EXPECT_EQ(start.map->size(), 0u);
}

TEST(G, OutsideARunThereIsNoRunnerAndNoOffset) {
    EXPECT_EQ(G::runner(), nullptr);
    EXPECT_EQ(G::worldZ, 0);
}

// The start value stands on no services: an empty configuration, a guest account that keeps
// what is saved, nothing queued or paid, a desktop at full quality.
TEST(G, TheNullGameObjectKeepsSavesInItsGuestAccount) {
    EXPECT_TRUE(G::game->config.is_object());
    EXPECT_TRUE(G::game->config.empty());
    // Kept so that the guest account, which later tests share, can be put back through localSave.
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
    game::RunScreens* before = G::screens;
    {
        // From here on calls to the screens land in the log of registry.cui; leaving the block
        // restores the slots.
        testing_support::ScopedRegistry registry;
        G::worldZ = -250;
        G::screens->showUIEvent("score", "x");
        EXPECT_EQ(registry.cui.log.calls, std::vector<std::string>{"showUIEvent score x"});
    }
    EXPECT_EQ(G::screens, before);
    EXPECT_EQ(G::worldZ, 0);
}

TEST(C, CountryListsHoldTheSame32CodesOnceEach) {
    // Sets ignore order, so the two lists may rank the countries differently.
    std::set<std::string_view> draw(C::COUNTRIES_2014.begin(), C::COUNTRIES_2014.end());
    std::set<std::string_view> forces(C::COUNTRIES_FORCES.begin(), C::COUNTRIES_FORCES.end());
    EXPECT_EQ(draw.size(), 32u);
    EXPECT_EQ(draw, forces);
}

TEST(C, LanesAndSpeeds) {
    EXPECT_EQ(C::SKY_COLOR, 8900331u);
    // Both ends are lanes, hence the + 1: lanes -1 to 1 would make 3.
    EXPECT_EQ(C::LAST_LANE - C::FIRST_LANE + 1, 3);
    EXPECT_LT(C::RUNNING_MIN_SPEED, C::RUNNING_MAX_SPEED);
}

}
