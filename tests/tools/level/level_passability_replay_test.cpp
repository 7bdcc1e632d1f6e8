// The passability model against the game itself: the way through that the checker finds for a
// shipped story level, played as inputs in a headless run, must reach the goal without a fall.
#include <gtest/gtest.h>

#include "game/model/level/level.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "level/level_passability.hpp"
#include "support/game/level_files.hpp"
#include "support/game/run_world.hpp"

namespace {

struct Counting : testing_support::FakeCUI {
    int offers = 0;
    lib::Promise showContinueDialog() override {
        ++offers;
        return lib::Promise::rejectedWith("cancelled");
    }
};

TEST(LevelPassabilityReplay, TheCheckersWayThroughShippedLevelsReachesTheGoal) {
    for (std::uint32_t id : {1u, 7u, 16u, 31u, 71u, 118u, 140u, 152u, 165u, 189u}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(testing_support::loadPackagedLevels());
        testing_support::RunWorld world;
        Counting cui;
        world.registry.game.ui = &cui;
        game::G::cui = &cui;
        world.member.unlockedLevel = 200;
        world.powerup->list.clear();  // no boots or magnets to change the runner's pace

        std::optional<game::Level> level = game::Level::getLevel(id);
        ASSERT_TRUE(level);
        tools::RunnerSpeeds speeds{400 + 0.5 * id, 450.0 + id, 0.01 + 0.0001 * id};
        tools::Passability way = tools::LevelPassability(speeds).check(level->elements, true);
        ASSERT_TRUE(way.passable) << way.blockedBy;

        world.crun->startLevel(id);
        world.loop.drain();
        ASSERT_NE(game::G::mainplayer, nullptr);
        std::size_t next = 0;
        bool shot = false;
        for (int tick = 0; tick < 60 * 200 && !shot; ++tick) {
            game::MainPlayer* runner = game::G::mainplayer;
            if (!runner) break;
            while (next < way.path.size() && runner->z >= way.path[next].z - 1e-6) {
                world.input.triggerInput(way.path[next++].input);
            }
            world.frame();
            ASSERT_FALSE(game::G::mainplayer && game::G::mainplayer->isDead)
                << "fell at z " << game::G::mainplayer->z << " after " << next << " of " << way.path.size()
                << " inputs";
            shot = game::G::mainplayer && game::G::mainplayer->shooting;
        }
        EXPECT_TRUE(shot) << "the runner reached the goal";
        EXPECT_EQ(cui.offers, 0);
    }
}

}  // namespace
