/*
 * Checks timed power-ups on their own and then the controller that merges saved ones with the
 * configuration. A power-up counts down through update() and signals its start and end; its stored
 * form holds just name and level, so durations have to come from the configuration after reading.
 * The controller completes the profile's list in place and offers the visible entries separately.
 */
#include "game/model/powerup.hpp"

#include <gtest/gtest.h>

#include "game/controller/c_powerup.hpp"
#include "support/game/run_world.hpp"

namespace {

using game::CPowerup;
using game::Powerup;

TEST(Powerup, DurationsByLevel) {
    struct Case {
        const char* name;
        double base, perLevel;
        std::uint32_t level;
        double seconds;
    } cases[] = {
        {"level 0", 7, 1, 0, 7},
        {"level 5", 7, 1, 5, 12},
        {"level 9", 7, 1, 9, 16},
        {"invincibility", 2, 0, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The length is base + level * perLevel: 7 + 5 * 1 = 12 s. With 0 per level, the level has
        // no effect.
        Powerup p("boots", c.level, c.base, c.perLevel);
        p.activate();
        EXPECT_DOUBLE_EQ(p.activeTime, c.seconds);
        EXPECT_TRUE(p.isActive());
    }
}

TEST(Powerup, UpgradeCosts) {
    testing_support::RunWorld world;
    // The cost is 1000 times the cube of the next level: from level 2 it is 1000 * 3^3 = 27000.
    const double expected[] = {1000, 8000, 27000, 64000, 125000, 216000, 343000, 512000, 729000, 1000000};
    for (std::uint32_t level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        Powerup p("bonus", level, 7, 1);
        EXPECT_DOUBLE_EQ(p.upgradeCost(), expected[level]);
    }
}

TEST(Powerup, SignalsOnActivationEndAndReset) {
    Powerup p("boots", 0, 7, 1);
    int activated = 0, finished = 0;
    p.signalActivated.add([&] { ++activated; });
    p.signalFinished.add([&] { ++finished; });
    p.reset();  // inactive: nothing
    EXPECT_EQ(finished, 0);
    p.activate();
    p.update(5);
    // Only 2 s were left; activating again sets 7 and does not add to them.
    p.activate();  // restarts at the full length, no end in between
    EXPECT_DOUBLE_EQ(p.activeTime, 7);
    EXPECT_EQ(activated, 2);
    EXPECT_EQ(finished, 0);
    p.update(7);  // exactly to 0 ends it
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(p.isActive());
    p.update(0);
    p.activate();
    p.update(0);  // a paused run freezes it
    EXPECT_DOUBLE_EQ(p.activeTime, 7);
    // Resetting an active power-up counts as an end, unlike the reset of an inactive one above.
    p.reset();
    EXPECT_EQ(finished, 2);
}

TEST(Powerup, CloneIsInactiveWithItsOwnSignals) {
    Powerup p("magnet", 3, 7, 1);
    int heard = 0;
    p.signalActivated.add([&] { ++heard; });
    p.activate();
    Powerup copy = p.clone();
    EXPECT_EQ(copy.level, 3u);
    EXPECT_FALSE(copy.isActive());
    copy.activate();
    // Still 1 from the original's own activation, so the copy did not carry the listener over.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(p.toStored().dump(), R"({"name":"magnet","level":3})");
}

TEST(Powerup, ConfigurationEntrySetsEveryFieldItNames) {
    Powerup p("boots", 4);
    p.readConfig(lib::Json{{"baseDuration", 7}, {"durationPerLevel", 1}, {"hidden", false}});
    EXPECT_EQ(p.name, "boots");
    EXPECT_EQ(p.level, 4u);
    EXPECT_DOUBLE_EQ(p.duration(), 11);
    auto back = Powerup::fromStored(p.toStored());
    EXPECT_EQ(back->name, "boots");
    EXPECT_EQ(back->level, 4u);
    EXPECT_EQ(back->baseDuration, 0);  // durations are never stored
}

TEST(CPowerup, NewProfileGetsEveryConfiguredPowerup) {
    testing_support::RunWorld world;  // sets the power-ups up on a fresh profile
    const auto& saved = world.member.powerups;
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[0]->name, "bonus");
    EXPECT_EQ(saved[3]->name, "invincibility");
    EXPECT_TRUE(saved[3]->hidden);
    // Invincibility is hidden, so it is missing from this list but present in the copies below.
    ASSERT_EQ(world.powerup->list.size(), 3u);
    EXPECT_EQ(world.powerup->list[2]->name, "magnet");
    auto copies = world.powerup->getHashmap();
    EXPECT_EQ(copies.size(), 4u);
    EXPECT_DOUBLE_EQ(copies.at("invincibility").duration(), 2);
}

TEST(CPowerup, MergeKeepsLevelsTakesDurationsAndHidesTheUnknown) {
    testing_support::RunWorld world;
    std::vector<std::shared_ptr<Powerup>> saved;
    saved.push_back(Powerup::fromStored(lib::Json{{"name", "boots"}, {"level", 4}}));
    saved.push_back(Powerup::fromStored(lib::Json{{"name", "rocket"}, {"level", 2}}));
    CPowerup c;
    c.setup(saved);
    // The two saved entries stay in front and the three missing configured ones are appended to
    // the same vector.
    ASSERT_EQ(saved.size(), 5u);
    EXPECT_EQ(saved[0]->level, 4u);
    EXPECT_DOUBLE_EQ(saved[0]->duration(), 11);
    EXPECT_TRUE(saved[1]->hidden);
    EXPECT_EQ(saved[2]->name, "bonus");
    ASSERT_EQ(c.list.size(), 3u);
    EXPECT_EQ(c.list[0]->name, "boots");
    // The list holds plain pointers to records owned by saved, so those records must outlive its
    // use.
    EXPECT_EQ(c.list[0], saved[0].get());  // the profile's own record: an upgrade shows at once
}

TEST(CPowerup, MalformedConfigurationIsIgnored) {
    // Text in place of a group and a number in place of an entry must both be skipped without
    // failing.
    testing_support::RunWorld world(lib::Json{{"powerups", "bonus"}, {"powerups_hidden", lib::Json::array({42})}});
    CPowerup c;
    EXPECT_TRUE(c.defaultPowerups().empty());
}

}
