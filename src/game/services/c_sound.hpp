#pragma once
#include <array>
#include <string>
#include <string_view>

namespace game {

// The game's sound list as the run calls it (G.csound). The effect lists name the files the run
// assets load. This base plays nothing: it is the null service the registry starts with, and
// the sound backend's class derives from it.
class CSound {
public:
    static constexpr std::array<std::string_view, 4> SOUND_COIN = {"sounds/coin_0", "sounds/coin_1",
                                                                   "sounds/coin_2", "sounds/coin_3"};
    static constexpr std::array<std::string_view, 1> SOUND_FALL = {"sounds/fall"};
    static constexpr std::array<std::string_view, 4> SOUND_JUMP = {"sounds/jump_fall", "sounds/jump_fall2",
                                                                   "sounds/jump_fall3", "sounds/jump_fall4"};
    static constexpr std::array<std::string_view, 3> SOUND_POWERUP = {"sounds/powerup2", "sounds/powerup_boots",
                                                                      "sounds/magnet"};

    CSound() = default;
    virtual ~CSound() = default;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // One of SOUND_JUMP at random.
    virtual void playJump() {}
    // "sounds/slide_short".
    virtual void playSlide() {}
    // "sounds/fall".
    virtual void playFall() {}
    // One of SOUND_COIN at random, volume 0.3.
    virtual void playCoin() {}
    // "sounds/goal_96kbps" at 0.4 unless already playing.
    virtual void playGoal() {}
    // "sounds/whistle" at 0.2 unless already playing.
    virtual void playWhistle() {}
    // "bonus", "boots" and "magnet" have a sound; any other type plays nothing.
    virtual void playPowerup(const std::string& type) { (void)type; }
};

}  // namespace game
