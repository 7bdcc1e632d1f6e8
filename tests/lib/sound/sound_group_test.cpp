/*
 * Checks how a SoundGroup turns a play request into a channel: the volume it gets, what is
 * recorded under the sound's name and when that record goes. Each test builds a group over a
 * SoundWorld's assets and moves the manual clock to let sounds load or end. Channels of one name
 * can overlap while channelOf() answers with the newest, so the overlap test also asks the backend
 * how many are really playing.
 */
#include <gtest/gtest.h>

#include "lib/log/log.hpp"
#include "lib/sound/sound_fixture.hpp"
#include "lib/sound/sound_group.hpp"

using lib::SoundGroup;
using platform::SoundTransform;
using testing_support::SoundWorld;

namespace {
const std::string kGoal = "sounds/goal_96kbps";
const std::string kClick = "sounds/click";
}

TEST(SoundGroup, VolumeOfAPlay) {
    struct Case {
        const char* name;
        double groupVolume;
        std::optional<SoundTransform> given;
        bool enabled;
        double heard;
    };
    // A given volume is multiplied by the group's: 0.3 * 0.5 = 0.15. Without one the group's 0.5
    // stands alone, and a group switched off gives 0 whatever was asked.
    const Case cases[] = {
        {"given 0.3, group full", 1, SoundTransform{0.3, 0.5}, true, 0.3},
        {"given 0.3, group 0.5", 0.5, SoundTransform{0.3, 0}, true, 0.15},
        {"none: the group's own", 0.5, std::nullopt, true, 0.5},
        {"switched off: volume 0", 1, SoundTransform{0.3, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundWorld w;
        w.load({kClick});
        SoundGroup group(w.assets);
        group.soundTransform.volume = c.groupVolume;
        group.setEnabled(c.enabled);
        auto channel = group.play(kClick, 0, 0, c.given);
        ASSERT_TRUE(channel);
        EXPECT_DOUBLE_EQ(channel->soundTransform().volume, c.heard);
        if (c.given) {
            EXPECT_DOUBLE_EQ(c.given->volume, 0.3) << "the caller's transform is not changed";
        }
        EXPECT_TRUE(group.isPlaying(kClick)) << "a silent play still counts as playing";
        w.loop.advance(SoundWorld::kClickMs + 1);
        EXPECT_FALSE(group.isPlaying(kClick));
    }
}

TEST(SoundGroup, MissingSoundsAndFailedLoads) {
    SoundWorld w;
    SoundGroup group(w.assets);
    EXPECT_EQ(group.play(kClick), nullptr) << "not loaded yet";
    EXPECT_NE(lib::Log::logs().find("play: missing sounds/click"), std::string::npos);
    // Unlike play(), these load the sound first and start it when the load is done, which needs
    // the drain below.
    group.loadAndPlay(kClick);
    group.loadAndLoop("sounds/none");
    w.loop.drain();
    EXPECT_TRUE(group.isPlaying(kClick));
    EXPECT_FALSE(group.isPlaying("sounds/none"));
    EXPECT_EQ(lib::Log::logs().find("play: missing sounds/none"), std::string::npos) << "a failed load is silent";
}

TEST(SoundGroup, AnOlderChannelEndingKeepsTheNewerOnesRecord) {
    SoundWorld w;
    w.load({kGoal});
    SoundGroup group(w.assets);
    auto first = group.play(kGoal);
    w.loop.advance(1000);
    auto second = group.play(kGoal);
    EXPECT_EQ(group.channelOf(kGoal), second);
    // The clock now reaches 3600 ms, the end of the first channel; the second began at 1000 and
    // runs to 4600. The first one's end must not remove the entry that has passed to the second.
    w.loop.advance(SoundWorld::kGoalMs - 1000);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(group.isPlaying(kGoal)) << "the newer channel still plays";
    EXPECT_EQ(group.channelCount(), 1u);
    w.loop.advance(1000);
    EXPECT_FALSE(group.isPlaying(kGoal));
    EXPECT_EQ(group.channelCount(), 0u);
}

TEST(SoundGroup, SwitchingOffOrStoppingSilencesOverlappingChannelsToo) {
    SoundWorld w;
    w.load({kGoal, kClick});
    SoundGroup group(w.assets);
    group.play(kGoal);
    // A second play does not stop the first, so stop() and setEnabled(false) must reach more
    // channels than the one on record.
    group.play(kGoal);
    group.play(kClick);
    EXPECT_EQ(w.audio->playingCount(), 3u);
    group.stop(kGoal);
    EXPECT_EQ(w.audio->playingCount(), 1u) << "both goal channels stop";
    EXPECT_TRUE(group.isPlaying(kClick));
    group.play(kGoal);
    group.play(kGoal);
    group.setEnabled(false);
    EXPECT_EQ(w.audio->playingCount(), 0u);
    EXPECT_FALSE(group.isPlaying(kGoal));
    auto silent = group.play(kGoal);
    group.setEnabled(true);
    EXPECT_DOUBLE_EQ(silent->soundTransform().volume, 0) << "on again changes nothing already playing";
    EXPECT_TRUE(group.isPlaying(kGoal));
}
