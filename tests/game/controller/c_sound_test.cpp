/*
 * Drives the sound controller in a headless sound world and reads the outcome back from its
 * channels. The fixture collects the sound names, loads them into the world's assets and hands
 * those assets to the controller, so a test can trigger effects at once. Effects are looked up
 * through fx() and music through bg(), each by sound name, and the tests compare volumes and
 * channel counts. Switching a group off affects the two differently, and the last test uses a
 * controller that was never initialised.
 */
#include "game/controller/c_sound.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/controller/c_assets.hpp"
#include "game/g.hpp"
#include "lib/log/log.hpp"
#include "lib/sound/sound_fixture.hpp"
#include "lib/utils/math_pseudo_random.hpp"
#include "lib/widgets/controls/button.hpp"

using game::CSound;
using testing_support::SoundWorld;

namespace {

// Every sound of the list loaded, as the boot and the run's assets load them.
struct CSoundTest : ::testing::Test {
    SoundWorld w;
    // Declared after the world, so it is destroyed first, while the assets and audio it was
    // initialised with still exist.
    CSound sound;

    CSoundTest() {
        names = {std::string(CSound::BG_MUSIC),        std::string(CSound::SOUND_SLIDE),
                 std::string(CSound::SOUND_GOAL),      std::string(CSound::SOUND_WHISTLE),
                 std::string(CSound::SOUND_CRY),       std::string(CSound::SOUND_CLICK),
                 std::string(CSound::SOUND_MULTI_COIN)};
        // Wrapping the lists in spans gives them one common type, so a single loop can take them
        // whatever their lengths.
        for (auto list : {std::span<const std::string_view>(CSound::SOUND_COIN),
                          std::span<const std::string_view>(CSound::SOUND_JUMP),
                          std::span<const std::string_view>(CSound::SOUND_FALL),
                          std::span<const std::string_view>(CSound::SOUND_POWERUP)}) {
            for (auto name : list) names.emplace_back(name);
        }
        // The list has to be complete here: the controller is initialised with the assets only
        // after these names are loaded and checked.
        w.load(names);
        for (const auto& name : names) EXPECT_TRUE(w.assets.getSound(name)) << name << " is a file of the game";
        sound.init(w.assets);
    }
    // Gives -1 when no channel carries the name, so a sound that never started fails even a check
    // for volume 0.
    double volumeOf(std::string_view name) {
        auto channel = sound.fx()->channelOf(std::string(name));
        return channel ? channel->soundTransform().volume : -1;
    }
    std::vector<std::string> names;
};

}

TEST_F(CSoundTest, PowerUpsByType) {
    struct Case {
        const char* type;
        std::string_view name;
        double volume;
    };
    const Case cases[] = {
        {"bonus", "sounds/powerup2", 0.5}, {"boots", "sounds/powerup_boots", 0.5}, {"magnet", "sounds/magnet", 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        sound.playPowerup(c.type);
        EXPECT_DOUBLE_EQ(volumeOf(c.name), c.volume);
    }
    // An unknown type has no sound name to look up, so the test compares the channel count before
    // and after the call.
    const auto before = sound.fx()->channelCount();
    sound.playPowerup("shield");
    EXPECT_EQ(sound.fx()->channelCount(), before) << "another type plays nothing";
}

TEST_F(CSoundTest, EveryNamedSoundIsLoadedWithTheGameOrTheRun) {
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto& game = game::CAssets::GAME_SOUNDS;
        const auto& run = game::CAssets::RUN_SOUNDS;
        // Being in either list is enough; a name in neither fails with that name in the trace.
        EXPECT_TRUE(std::find(game.begin(), game.end(), name) != game.end() ||
                    std::find(run.begin(), run.end(), name) != run.end());
    }
    sound.playMassCoin();
    EXPECT_DOUBLE_EQ(volumeOf(CSound::SOUND_MULTI_COIN), 1.0);
}

TEST_F(CSoundTest, GoalWhistleAndCryDoNotOverlapThemselves) {
    sound.playGoal();
    // Lets time pass between the two goal calls, while the whistle and cry repeat at once. Six
    // calls on three names must still leave three channels.
    w.loop.advance(1000);
    sound.playGoal();
    sound.playWhistle();
    sound.playWhistle();
    sound.playCry();
    sound.playCry();
    EXPECT_EQ(sound.fx()->channelCount(), 3u);
    EXPECT_DOUBLE_EQ(volumeOf(CSound::SOUND_GOAL), 0.4);
    EXPECT_DOUBLE_EQ(volumeOf(CSound::SOUND_WHISTLE), 0.2);
    EXPECT_DOUBLE_EQ(volumeOf(CSound::SOUND_CRY), 0.5);
}

TEST_F(CSoundTest, RandomEffectsLeaveTheRunsSequenceAlone) {
    lib::MathPseudoRandom ran(1234);
    // The global generator is swapped for a local one, so the old pointer has to go back before
    // this test returns and the local one is gone.
    auto* saved = game::G::ran;
    game::G::ran = &ran;
    for (int i = 0; i < 20; ++i) {
        sound.playCoin();
        sound.playJump();
        sound.playHighJump();
    }
    game::G::ran = saved;
    // An unchanged seed after 60 plays shows that the choice among variants draws nothing from
    // this generator.
    EXPECT_EQ(ran.randomSeed(), 1234);
    // 20 rounds of three effects give 60 channels: unlike the goal sound, these may overlap
    // themselves.
    EXPECT_EQ(sound.fx()->channelCount(), 60u);
    for (auto name : CSound::SOUND_COIN) {
        // The variants are picked at random, so one of them may not have come up in 20 coins and
        // then has no channel to check.
        if (auto channel = sound.fx()->channelOf(std::string(name))) {
            EXPECT_DOUBLE_EQ(channel->soundTransform().volume, 0.3);
        }
    }
}

TEST_F(CSoundTest, EffectsOffAreSilent) {
    sound.setFxEnabled(false);
    sound.playCoin();
    sound.playSlide();
    sound.playFall();
    // 0 rather than -1: with effects off the sound still gets a channel and runs, but silently.
    EXPECT_DOUBLE_EQ(volumeOf(CSound::SOUND_SLIDE), 0);
    EXPECT_DOUBLE_EQ(volumeOf(CSound::SOUND_FALL[0]), 0);
    EXPECT_EQ(w.audio->playingCount(), 3u);
}

TEST_F(CSoundTest, MusicLoopsOnceAndRestartsWhenSwitchedOn) {
    const std::string music(CSound::BG_MUSIC);
    sound.playMusic();
    auto first = sound.bg()->channelOf(music);
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->soundTransform().volume, 0.2);
    sound.playMusic();
    EXPECT_EQ(sound.bg()->channelCount(), 1u);
    EXPECT_NE(lib::Log::logs().find("already playing " + music), std::string::npos);
    w.loop.advance(8000 * 3);
    EXPECT_TRUE(first->isPlaying()) << "a loop";
    // Switching music off stops the running channel, and switching it on makes a new one, which is
    // why the old handle is kept for comparison.
    sound.setBgEnabled(false);
    EXPECT_FALSE(first->isPlaying());
    sound.setBgEnabled(true);
    auto again = sound.bg()->channelOf(music);
    ASSERT_TRUE(again);
    EXPECT_NE(again, first) << "from the beginning";
    EXPECT_DOUBLE_EQ(again->soundTransform().volume, 0.2);
}

TEST_F(CSoundTest, MusicStartedWhileOffIsHeardOnceSwitchedOn) {
    const std::string music(CSound::BG_MUSIC);
    sound.setBgEnabled(false);
    sound.playMusic();
    ASSERT_TRUE(sound.bg()->channelOf(music));
    EXPECT_DOUBLE_EQ(sound.bg()->channelOf(music)->soundTransform().volume, 0) << "the boot starts it silently";
    // Music requested while off already has a channel at volume 0. Switching on must leave one
    // audible channel, not add a second beside the silent one.
    sound.setBgEnabled(true);
    EXPECT_DOUBLE_EQ(sound.bg()->channelOf(music)->soundTransform().volume, 0.2);
    EXPECT_EQ(sound.bg()->channelCount(), 1u);
    // Back from the background: the music starts anew as well.
    sound.mute();
    sound.unmute();
    ASSERT_TRUE(sound.bg()->channelOf(music));
    EXPECT_DOUBLE_EQ(sound.bg()->channelOf(music)->soundTransform().volume, 0.2);
}

TEST_F(CSoundTest, TapOnAButtonPlaysTheClick) {
    sound.setupDisplay(w.stage);
    auto* button = w.stage.addChild(std::make_unique<lib::Button>());
    button->addChild(std::make_unique<platform::Quad>(100, 50));
    button->resize(100, 50);
    // The point lies inside the 100 by 50 button; the click is heard although the test never calls
    // the controller to play it.
    w.tap({10, 10});
    EXPECT_DOUBLE_EQ(volumeOf(CSound::SOUND_CLICK), 1.0);
}

// Without init there is no effects group, so fx() is null and the play calls must simply return.
// The switch does not take either: effects still read as enabled after being set to false.
TEST(CSound, BeforeInitNothingPlays) {
    CSound bare;
    bare.playMusic();
    bare.playCoin();
    bare.playGoal();
    bare.playPowerup("bonus");
    bare.setFxEnabled(false);
    EXPECT_EQ(bare.fx(), nullptr);
    EXPECT_TRUE(bare.fxEnabled());
}
