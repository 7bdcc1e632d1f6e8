#pragma once
#include <array>
#include <string>
#include <string_view>

#include "lib/sound/mini_game_sound.hpp"

namespace game {

// The game's sound list (G.csound): every sound name, the volumes they play at, and one play
// operation per game event, over the framework's effects and music groups. It supplies the
// framework's click and restarts the music whenever the music is switched on. Made by the game
// object; until the boot calls init() it plays nothing, which also makes a bare instance the
// registry's null service. The run's calls are virtual so tests can record them.
class CSound : public lib::MiniGameSound {
public:
    static constexpr std::string_view BG_MUSIC = "sounds/bg_music_96kbps";
    static constexpr std::string_view SOUND_MULTI_COIN = "coins";
    static constexpr std::string_view SOUND_SLIDE = "sounds/slide_short";
    static constexpr std::string_view SOUND_GOAL = "sounds/goal_96kbps";
    static constexpr std::string_view SOUND_WHISTLE = "sounds/whistle";
    static constexpr std::string_view SOUND_CRY = "sounds/cry";
    static constexpr std::string_view SOUND_CLICK = "sounds/click";
    static constexpr std::array<std::string_view, 4> SOUND_COIN = {"sounds/coin_0", "sounds/coin_1", "sounds/coin_2",
                                                                   "sounds/coin_3"};
    static constexpr std::array<std::string_view, 4> SOUND_JUMP = {"sounds/jump_fall", "sounds/jump_fall2",
                                                                   "sounds/jump_fall3", "sounds/jump_fall4"};
    static constexpr std::array<std::string_view, 1> SOUND_FALL = {"sounds/fall"};
    // Bonus, boots, magnet.
    static constexpr std::array<std::string_view, 3> SOUND_POWERUP = {"sounds/powerup2", "sounds/powerup_boots",
                                                                      "sounds/magnet"};

    // A play without a transform uses its group's full volume.
    const platform::SoundTransform transformMusic{0.2, 0};
    const platform::SoundTransform transformCoin{0.3, 0};
    const platform::SoundTransform transformGoal{0.4, 0};
    const platform::SoundTransform transformPowerupBonus{0.5, 0};
    const platform::SoundTransform transformPowerupBoots{0.5, 0};
    const platform::SoundTransform transformWhistle{0.2, 0};
    const platform::SoundTransform transformCry{0.5, 0};

    CSound();
    ~CSound() override;

    // The music loop at 0.2, unless it is already playing ("already playing" at info level).
    void playMusic();
    void stopMusic();
    // The signal of the music switch: on restarts the loop from its beginning.
    void onMusicChanged(bool enabled);

    // ---- one per game event ----
    // "sounds/goal_96kbps" at 0.4 unless already playing.
    virtual void playGoal();
    // One of SOUND_COIN at random, at 0.3.
    virtual void playCoin();
    // "coins", full volume: the shop, for a token pack paid with premium currency.
    virtual void playMassCoin();
    // One of SOUND_JUMP at random.
    virtual void playJump();
    virtual void playHighJump();
    // "sounds/slide_short".
    virtual void playSlide();
    // "sounds/fall".
    virtual void playFall();
    // "sounds/whistle" at 0.2 unless already playing.
    virtual void playWhistle();
    // "sounds/cry" at 0.5 unless already playing.
    virtual void playCry();
    // "bonus" and "boots" at 0.5, "magnet" at full volume; any other type plays nothing.
    virtual void playPowerup(const std::string& type);

protected:
    // "sounds/click", full volume.
    void playClick() override;

private:
    platform::SignalConnection m_musicConnection = 0;
};

}
