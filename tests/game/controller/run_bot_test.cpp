/*
 * Lets a bot play an arcade run and a story level, and checks how far each gets and what it leaves
 * behind. A test starts its run through crun and drains the loop first, because the runner must
 * exist before the first tick. From then on play alternates one bot action with one world frame,
 * while cui counts the continue offers that stand for falls.
 */
#include <gtest/gtest.h>

#include "game/model/level/level.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "support/game/fake_services.hpp"
#include "support/game/level_files.hpp"
#include "support/game/run_bot.hpp"
#include "support/game/run_world.hpp"

namespace {

using namespace game;

struct RunBotTest : ::testing::Test {
    testing_support::RunWorld world{testing_support::shippedRunConfig(), 3};
    testing_support::ContinuingCUI cui;
    testing_support::RunBot bot;

    void SetUp() override {
        ASSERT_TRUE(testing_support::loadPackagedLevels());
        G::screens = &cui;
    }
    // Plays until `done` or `maxTicks` ticks of 60 Hz.
    template <class Done>
    int play(Done done, int maxTicks) {
        int t = 0;
        for (; t < maxTicks && !done(); ++t) {
            bot.act();
            world.frame();
        }
        // A result below maxTicks means that done stopped the loop; maxTicks itself can also mean
        // that done came true only after the last frame.
        return t;
    }
};

TEST_F(RunBotTest, PlaysSeveralArcadeBlocks) {
    world.crun->startArcade();
    world.loop.drain();
    ASSERT_NE(G::runner(), nullptr);
    // Three blocks of 10000 units, at 400 to 550 units per second.
    int ticks = play([] { return !G::runner() || G::runner()->z > 3 * Level::DEFAULT_LENGTH + 2000; }, 60 * 120);
    ASSERT_NE(G::runner(), nullptr);
    // The target of 32000 units takes 80 s at 400 units per second, or 4800 ticks, well inside the
    // limit of 7200.
    EXPECT_LT(ticks, 60 * 120);
    EXPECT_EQ(world.crun->phase(), CRun::RunPhase::Running);
    ASSERT_TRUE(world.crun->level());
    EXPECT_GE(world.crun->level()->difficulty, 2);  // the streamer asked for further blocks
    EXPECT_GT(G::runner()->coins, 10u);
    EXPECT_GT(bot.inputsSent, 20);
    // The bot is no champion, but it gets through most of the pitch standing.
    EXPECT_LT(cui.offers, 25);
    RecordProperty("falls", cui.offers);
    RecordProperty("score", static_cast<int>(G::runner()->score));
}

TEST_F(RunBotTest, PlaysAStoryLevelToItsGoalShot) {
    world.crun->startLevel(0);
    world.loop.drain();
    ASSERT_NE(G::runner(), nullptr);
    bool shot = false;
    play(
        [&] {
            // Latched on each check, because the runner is gone once the menu phase ends the loop.
            shot = shot || (G::runner() && G::runner()->shooting);
            return world.crun->phase() == CRun::RunPhase::Menu;
        },
        60 * 120);
    EXPECT_TRUE(shot);
    ASSERT_TRUE(world.crun->lastScore());
    EXPECT_TRUE(world.crun->lastScore()->success);
    EXPECT_GT(world.crun->lastScore()->score, 0u);
    EXPECT_EQ(world.crun->lastScore()->endBonusTokens, 50u);
    EXPECT_EQ(world.member.unlockedLevel, 1u);
    EXPECT_EQ(G::runner(), nullptr);  // the menu scene cleared the pitch
    EXPECT_EQ(world.scene.frameSpeed, 1);
}

}
