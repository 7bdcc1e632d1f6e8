// The passability model against the game itself: the way through that the checker finds for a
// shipped story level, played as inputs in a headless run, must reach the goal without a fall.
#include <gtest/gtest.h>

#include "game/model/level/level.hpp"
#include "level/level_passability.hpp"
#include "level/level_replay.hpp"
#include "support/game/level_files.hpp"
#include "support/game/scoped_registry.hpp"

namespace {

class LevelPassabilityReplay : public testing::TestWithParam<std::uint32_t> {};

TEST_P(LevelPassabilityReplay, TheCheckersWayThroughReachesTheGoal) {
    const std::uint32_t id = GetParam();
    testing_support::ScopedRegistry registry;
    ASSERT_TRUE(testing_support::loadPackagedLevels());
    std::optional<game::Level> level = game::Level::getLevel(id);
    ASSERT_TRUE(level);
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "on a touch device" : "on a desktop");
        const double pace = touch ? 0.9 : 1;
        tools::RunnerSpeeds speeds{(400 + 0.5 * id) * pace, (450.0 + id) * pace, (0.01 + 0.0001 * id) * pace};
        tools::Passability way = tools::LevelPassability(speeds).check(level->elements, true);
        ASSERT_TRUE(way.passable) << way.blockedBy;

        tools::Replay replay = tools::replayWay(id, way.path, touch);
        EXPECT_TRUE(replay.reachedGoal) << "fell at z " << replay.fellAt << " after " << replay.inputsGiven << " of "
                                        << way.path.size() << " inputs";
    }
}

// Early levels, levels whose seeds changed as the checker learned, and the last one.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelPassabilityReplay,
                         testing::Values(1u, 7u, 16u, 31u, 71u, 118u, 140u, 152u, 153u, 165u, 176u, 184u, 189u, 199u),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
