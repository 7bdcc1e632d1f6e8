/*
 * Drives a MiniGameSound through a SoundWorld: a silent audio backend, a manual clock and a fresh
 * storage folder for each test. A test calls init() with the world's assets, then changes
 * settings, plays or taps, and checks the signals sent, the number of sounds the backend is
 * playing and the "sounds" store on disk. Time moves when the test advances the loop, so the end
 * of a sound falls on an exact millisecond.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "lib/sound/mini_game_sound.hpp"
#include "lib/sound/sound_fixture.hpp"
#include "lib/utils/json_text.hpp"
#include "lib/utils/local_data.hpp"
#include "lib/utils/math_utils.hpp"
#include "lib/widgets/controls/button.hpp"
#include "platform/runtime/storage.hpp"

using lib::MiniGameSound;
using testing_support::SoundWorld;

namespace {

// Puts a counter in place of the click sound, so one click can be told from two and no sound has
// to be loaded.
struct CountingSound : MiniGameSound {
    int clicks = 0;
    void playClick() override { ++clicks; }
};

// Keeps both change signals in one list, so a test checks their number and order along with their
// values. The handlers capture this: no signal may be sent once the recorder is gone.
struct Signals {
    std::vector<std::string> heard;
    void attach(MiniGameSound& s) {
        s.signalFxChanged.add([this](bool on) { heard.push_back(std::string("fx ") + (on ? "on" : "off")); });
        s.signalBgChanged.add([this](bool on) { heard.push_back(std::string("bg ") + (on ? "on" : "off")); });
    }
};

// Reads the file itself rather than asking a sound object. No file gives null, which is how a test
// sees that nothing was written; text that does not parse gives a discarded value, not an
// exception.
lib::Json storedSettings() {
    platform::drainBackgroundWrites();  // the store is written off the loop's thread
    std::ifstream in(lib::LocalData::pathFor("sounds"));
    if (!in) return lib::Json();
    return lib::Json::parse(in, nullptr, false);
}

}

TEST(MiniGameSound, SettingsStore) {
    SoundWorld w;
    {
        MiniGameSound sound;
        sound.init(w.assets);
        EXPECT_TRUE(sound.fxEnabled());
        EXPECT_TRUE(sound.bgEnabled());
        EXPECT_TRUE(storedSettings().is_null()) << "the first start writes nothing";
        Signals s;
        s.attach(sound);
        sound.setFxEnabled(false);
        sound.setFxEnabled(false);
        EXPECT_EQ(s.heard, std::vector<std::string>{"fx off"}) << "the same value again does nothing";
        // Both settings are written although only fx changed.
        EXPECT_EQ(storedSettings(), lib::Json({{"fx", false}, {"bg", true}}));
    }
    // The first object is gone by now, so this one can have fx off only from the store.
    MiniGameSound next;
    next.init(w.assets);
    EXPECT_FALSE(next.fxEnabled());
    EXPECT_TRUE(next.bgEnabled());
}

TEST(MiniGameSound, MuteAndUnmuteFollowTheSavedSettings) {
    SoundWorld w;
    w.load({"sounds/click"});
    MiniGameSound sound;
    sound.init(w.assets);
    // Done before the signals are attached, so that the one signal left to hear is the fx one from
    // unmute().
    sound.setBgEnabled(false);
    const lib::Json saved = storedSettings();
    Signals s;
    s.attach(sound);
    sound.fx()->play("sounds/click");
    sound.mute();
    EXPECT_FALSE(sound.fxEnabled());
    EXPECT_EQ(w.audio->playingCount(), 0u) << "muting stops everything";
    EXPECT_TRUE(s.heard.empty()) << "muting sends nothing";
    // Mute switched fx off in memory while the store still says on. Unmute goes back to the stored
    // pair: fx true returns, bg false stays.
    sound.unmute();
    EXPECT_EQ(s.heard, std::vector<std::string>{"fx on"}) << "the music stays off without a signal";
    EXPECT_TRUE(sound.fxEnabled());
    EXPECT_FALSE(sound.bgEnabled());
    EXPECT_EQ(storedSettings(), saved) << "mute and unmute never write the store";
}

TEST(MiniGameSound, MutedPlaysAreSilentButCount) {
    SoundWorld w;
    w.load({"sounds/click"});
    MiniGameSound sound;
    sound.init(w.assets);
    sound.mute();
    auto channel = sound.playOnceFX("sounds/click");
    ASSERT_TRUE(channel);
    EXPECT_DOUBLE_EQ(channel->soundTransform().volume, 0);
    // The silent channel holds the sound's place for its full length, so a second play-once is
    // turned down as it would be with the sound on.
    EXPECT_EQ(sound.playOnceFX("sounds/click"), nullptr);
}

TEST(MiniGameSound, PlayOnceWaitsForTheEnd) {
    SoundWorld w;
    w.load({"sounds/goal_96kbps"});
    MiniGameSound sound;
    sound.init(w.assets);
    ASSERT_TRUE(sound.playOnceFX("sounds/goal_96kbps", platform::SoundTransform{0.4, 0}));
    // At 3599 of 3600 ms the sound still plays; the single millisecond further down brings it
    // exactly to its end.
    w.loop.advance(SoundWorld::kGoalMs - 1);
    EXPECT_EQ(sound.playOnceFX("sounds/goal_96kbps"), nullptr) << "still playing";
    EXPECT_EQ(w.audio->playingCount(), 1u);
    w.loop.advance(1);
    EXPECT_TRUE(sound.playOnceFX("sounds/goal_96kbps")) << "ended: plays again";
}

TEST(MiniGameSound, RandomPicksUseTheRuntimeSource) {
    SoundWorld w;
    w.load({"sounds/coin_0", "sounds/coin_3", "sounds/click"});
    MiniGameSound sound;
    sound.init(w.assets);
    const std::string_view coins[] = {"sounds/coin_0", "sounds/coin_1", "sounds/coin_2", "sounds/coin_3"};
    // Of four names, 0.99 * 4 = 3.96 leads to index 3 and 0.0 to index 0. Only those two coins are
    // loaded.
    lib::MathUtils::setRandomSource([] { return 0.99; });
    sound.playRandomFX(coins);
    EXPECT_TRUE(sound.fx()->isPlaying("sounds/coin_3"));
    lib::MathUtils::setRandomSource([] { return 0.0; });
    sound.playRandomFX(coins);
    EXPECT_TRUE(sound.fx()->isPlaying("sounds/coin_0"));
    // The source is set on MathUtils, not on this sound, so it is taken off again before other
    // tests run. A list of one name needs no particular roll.
    lib::MathUtils::setRandomSource({});
    const std::string_view one[] = {"sounds/click"};
    EXPECT_TRUE(sound.playRandomFX(one));
    EXPECT_EQ(sound.playRandomFX({}), nullptr);
}

TEST(MiniGameSound, OneClickPerTapOnAButtonNoneForADrag) {
    SoundWorld w;
    CountingSound sound;
    sound.init(w.assets);
    sound.setupDisplay(w.stage);
    // A list row that is a button, holding a check box button, beside plain artwork.
    auto* row = w.stage.addChild(std::make_unique<lib::Button>());
    row->addChild(std::make_unique<platform::Quad>(300, 60));
    row->resize(300, 60);
    auto* box = row->addChild(std::make_unique<lib::Button>());
    box->addChild(std::make_unique<platform::Quad>(40, 40));
    box->resize(40, 40);
    box->setPosition(10, 10);
    auto* art = w.stage.addChild(std::make_unique<platform::Quad>(100, 100));
    art->setPosition(0, 200);

    // The point lies in the row and also in the box, which covers 10 to 50 both ways, so two
    // buttons could each claim the tap.
    w.tap({20, 20});
    EXPECT_EQ(sound.clicks, 1) << "the check box inside the row: one click";
    w.tap({200, 30});
    EXPECT_EQ(sound.clicks, 2) << "the row itself";
    // It starts where the first tap counted, so the movement alone makes the difference.
    w.drag({20, 20}, {120, 0}, 4);
    EXPECT_EQ(sound.clicks, 2) << "a drag that starts on a button";
    w.tap({50, 250});
    EXPECT_EQ(sound.clicks, 2) << "no button under the tap";
}
