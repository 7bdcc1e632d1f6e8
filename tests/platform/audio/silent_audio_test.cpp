/*
 * Runs channels against a hand-advanced clock and checks when they end, what they signal and how
 * many the backend counts as playing. A backend makes a clip of a given length, the clip makes
 * channels, and the loop's time decides when they finish. Where a backend takes the loop's
 * pointer, the loop is declared first and so outlives it.
 */
#include <gtest/gtest.h>

#include "platform/audio/silent_audio.hpp"
#include "support/manual_loop.hpp"

using platform::SilentAudio;

TEST(SilentAudio, ChannelsEndAfterTheirLengthTimesTheirPlays) {
    struct Case {
        const char* name;
        double startMs;
        int loops;
        double endsAtMs;
    };
    // An end time is (100 - start) * (loops + 1). From 40 ms with one loop that is 60 * 2 = 120,
    // so the repeat starts at 40 again, not at 0.
    const Case cases[] = {
        {"once", 0, 0, 100},
        {"three plays", 0, 2, 300},
        {"from 40 ms, twice", 40, 1, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ManualLoop loop;
        SilentAudio audio(&loop.loop);
        auto channel = audio.clipOfLength(100)->play(c.startMs, c.loops, {0.5, -0.25});
        ASSERT_TRUE(channel);
        EXPECT_DOUBLE_EQ(channel->soundTransform().volume, 0.5);
        int completions = 0;
        channel->signalComplete.add([&] { ++completions; });
        loop.advance(c.endsAtMs - 1);
        EXPECT_TRUE(channel->isPlaying());
        EXPECT_EQ(audio.playingCount(), 1u);
        loop.advance(1);
        EXPECT_FALSE(channel->isPlaying());
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(audio.playingCount(), 0u);
    }
}

TEST(SilentAudio, StopEndsWithoutCompletionAndBadStartsAreRefused) {
    testing_support::ManualLoop loop;
    SilentAudio audio(&loop.loop);
    auto clip = audio.clipOfLength(100);
    auto a = clip->play();
    auto b = clip->play();
    int completions = 0;
    a->signalComplete.add([&] { ++completions; });
    b->signalComplete.add([&] { ++completions; });
    // The second stop changes nothing: b still counts as playing until stopAll ends it, also
    // without a completion.
    a->stop();
    a->stop();
    EXPECT_EQ(audio.playingCount(), 1u);
    audio.stopAll();
    loop.advance(500);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(clip->play(100), nullptr) << "a start at the end plays nothing";
    EXPECT_EQ(clip->play(-1), nullptr);
}

TEST(SilentAudio, DecodesOnlyMp3AndOutlivesItsBackend) {
    testing_support::ManualLoop loop;
    std::shared_ptr<platform::AudioClip> clip;
    {
        SilentAudio audio;
        const std::uint8_t junk[] = {1, 2, 3};
        EXPECT_TRUE(std::holds_alternative<std::string>(audio.decode(junk)));
        clip = audio.clipOfLength(50);
    }
    // No loop given: the current one runs the end timer.
    auto channel = clip->play();
    ASSERT_TRUE(channel);
    loop.advance(50);
    EXPECT_FALSE(channel->isPlaying());
}
