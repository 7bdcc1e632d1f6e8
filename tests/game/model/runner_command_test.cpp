/*
 * Checks that the name of each listed move converts back to that move, and that text matching no
 * name exactly, letter case included, gives nullopt.
 */
#include "game/model/runner_command.hpp"

#include <gtest/gtest.h>

using game::RunnerCommand;

TEST(RunnerCommand, RecordedMoveNamesReadBackAsTheirMoveAndUnknownNamesAsNothing) {
    for (RunnerCommand c :
         {RunnerCommand::None, RunnerCommand::Up, RunnerCommand::Down, RunnerCommand::Left, RunnerCommand::Right}) {
        EXPECT_EQ(game::runnerCommandNamed(game::runnerCommandName(c)), c);
    }
    EXPECT_EQ(game::runnerCommandName(RunnerCommand::Left), "left");
    EXPECT_EQ(game::runnerCommandNamed("jump"), std::nullopt);
    EXPECT_EQ(game::runnerCommandNamed("Left"), std::nullopt);
    // Empty text is not None, whose own name reads back above.
    EXPECT_EQ(game::runnerCommandNamed(""), std::nullopt);
}
