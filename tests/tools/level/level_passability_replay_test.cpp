// The passability model against the game itself: the way through that the checker finds for a
// shipped story level, played as inputs in a headless run, must reach the goal without a fall.
#include <gtest/gtest.h>

#include "level/level_replay.hpp"
#include "support/game/level_files.hpp"
#include "support/game/scoped_registry.hpp"

namespace {

class LevelPassabilityReplay : public testing::TestWithParam<std::uint32_t> {};

TEST_P(LevelPassabilityReplay, TheCheckersWayThroughReachesTheGoal) {
    testing_support::ScopedRegistry registry;
    ASSERT_TRUE(testing_support::loadPackagedLevels());
    EXPECT_EQ(tools::proveLevel(GetParam()), "");
}

// Early levels, levels whose seeds changed as the checker learned, and the last one.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelPassabilityReplay,
                         testing::Values(1u, 7u, 16u, 31u, 71u, 118u, 140u, 152u, 153u, 165u, 176u, 184u, 189u, 199u),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}
