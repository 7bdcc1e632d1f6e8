/*
 * Checks the SDL_mixer backend with a real loop and SDL's dummy driver, from decoding a clip
 * through playing it to its completion signal. The mixer's reports reach the channels through the
 * loop, so signals arrive only while a test runs the loop. Only one mixer can be open at a time,
 * which is why the fixture opens one per test and the openAudio test stays outside the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/audio/sdl_mixer_audio.hpp"
#include "support/real_loop.hpp"

using platform::SdlMixerAudio;

namespace {
std::vector<std::uint8_t> soundFile(const std::string& name) {
    std::ifstream in(std::string(ZLM_ASSETS_DIR) + "/sounds/" + name + ".mp3", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The real mixer on SDL's dummy driver (CI sets it; so does this test when nothing is set),
// which plays to nowhere at the device's pace.
struct MixerTest : ::testing::Test {
    // Declared before audio so that it is destroyed after it: the mixer was opened on this loop.
    testing_support::RealLoop loop;
    std::shared_ptr<SdlMixerAudio> audio;

    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // A failed assertion in SetUp keeps the test body from running, so tests can use audio
        // without checking it.
        auto opened = SdlMixerAudio::open(loop.loop);
        ASSERT_TRUE(std::holds_alternative<std::shared_ptr<SdlMixerAudio>>(opened)) << std::get<std::string>(opened);
        audio = std::get<std::shared_ptr<SdlMixerAudio>>(opened);
    }
    // ASSERT macros cannot be used in a function that returns a value, so a decoding error is
    // recorded with ADD_FAILURE and the caller gets null.
    std::shared_ptr<platform::AudioClip> clip(const std::string& name) {
        auto decoded = audio->decode(soundFile(name));
        if (auto* error = std::get_if<std::string>(&decoded)) ADD_FAILURE() << *error;
        auto* c = std::get_if<std::shared_ptr<platform::AudioClip>>(&decoded);
        return c ? *c : nullptr;
    }
};
}

TEST_F(MixerTest, PlaysAGameSoundToItsEndOnTheLoopThread) {
    auto click = clip("click");
    ASSERT_TRUE(click);
    EXPECT_NEAR(click->lengthMs(), 60, 1) << "decoded without MP3's padding";
    // The music loop decodes to exactly its 8 s, so its repeats join without a gap.
    EXPECT_NEAR(clip("bg_music_96kbps")->lengthMs(), 8000, 1);
    auto channel = click->play(0, 1, {0.5, 0.5});
    ASSERT_TRUE(channel);
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_EQ(audio->playingCount(), 1u);
    std::thread::id heardOn;
    int completions = 0;
    // Connecting after play() misses nothing, because completions are delivered by the loop and it
    // does not run until runUntil below.
    channel->signalComplete.add([&] {
        ++completions;
        heardOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(loop.runUntil([&] { return completions > 0; }, 5000));
    // The loop runs on the test's own thread, so handlers need no locking against the code here.
    EXPECT_EQ(heardOn, std::this_thread::get_id());
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(audio->playingCount(), 0u);
}

TEST_F(MixerTest, AStoppedSoundsLateReportNeverEndsANewerOne) {
    auto coin = clip("coin_0");
    auto click = clip("click");
    ASSERT_TRUE(coin && click);
    int stoppedCompletions = 0, newerCompletions = 0;
    // Holds on to the stopped channels, so their handlers still exist if a late report wrongly
    // completes one.
    std::vector<std::shared_ptr<platform::AudioChannel>> many;
    for (int i = 0; i < 40; ++i) many.push_back(coin->play(0, 0, {0.1, 0}));
    for (auto& c : many) {
        ASSERT_TRUE(c) << "the mixer grows past its first 32 channels";
        c->signalComplete.add([&] { ++stoppedCompletions; });
    }
    audio->stopAll();
    // Started before the mixer's reports for the stopped sounds have reached the loop.
    auto newer = click->play(20);
    ASSERT_TRUE(newer);
    newer->signalComplete.add([&] { ++newerCompletions; });
    loop.runFor(20);
    // The late reports have had time to arrive by now. The sound may have ended by itself on a
    // slow run, so either state is accepted, but not a silent stop without a completion.
    EXPECT_TRUE(newer->isPlaying() || newerCompletions == 1);
    ASSERT_TRUE(loop.runUntil([&] { return newerCompletions > 0; }, 5000));
    EXPECT_EQ(stoppedCompletions, 0);
    EXPECT_EQ(audio->playingCount(), 0u);
}

TEST_F(MixerTest, RefusesBadFilesAndASecondMixer) {
    const std::uint8_t junk[] = {'n', 'o', 't', ' ', 'm', 'p', '3'};
    EXPECT_TRUE(std::holds_alternative<std::string>(audio->decode(junk)));
    // The fixture's mixer is still open, so a second one is refused with an error string.
    EXPECT_TRUE(std::holds_alternative<std::string>(SdlMixerAudio::open(loop.loop)));
    auto click = clip("click");
    // A start position past the end gives no channel instead of one that completes at once.
    EXPECT_EQ(click->play(click->lengthMs() + 1), nullptr);
}

TEST(OpenAudio, WithoutADeviceTheGamePlaysSilently) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because the text returned by getenv may change once setenv is called; afterwards the
    // pointer only tells whether the variable was set.
    const std::string saved = before ? before : "";
    struct Case {
        const char* driver;
        const char* backend;
        const char* logged;
    };
    const Case cases[] = {{"no_such_driver", "silent", "sounds play silently"},
                          {"dummy", "sdl_mixer", "SDL2_mixer on the \"dummy\" driver"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        // Loop and audio live for one round only, so the first result is released before the next
        // driver is tried.
        testing_support::RealLoop loop;
        std::string logged;
        auto audio = platform::openAudio(loop.loop, [&](std::string_view line) { logged += std::string(line); });
        ASSERT_TRUE(audio);
        EXPECT_STREQ(audio->backendName(), c.backend);
        EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
    }
    // The environment belongs to the whole process, so the old value is put back, or the variable
    // removed if there was none, for tests that run later.
    if (before) {
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
}
