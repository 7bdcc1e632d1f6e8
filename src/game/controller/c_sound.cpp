/*
 * Plays one sound or loop per game event on the effects and music groups inherited from the
 * framework. Methods that use a group directly test it first, so a call made before the groups
 * exist does nothing. The constructor listens to the music switch, and switching it on goes
 * through onMusicChanged, which stops the loop and then starts it again.
 */
#include "game/controller/c_sound.hpp"

#include "lib/log/log.hpp"

namespace game {

CSound::CSound() {
    m_musicConnection = signalBgChanged.add([this](bool enabled) { onMusicChanged(enabled); });
}

// The handler captures this, so it must be removed before the object goes.
CSound::~CSound() { signalBgChanged.remove(m_musicConnection); }

void CSound::playMusic() {
    if (!bg()) return;
    const std::string name(BG_MUSIC);
    if (bg()->isPlaying(name)) {
        lib::Log::use("CSound").info("already playing", name);
        return;
    }
    bg()->loop(name, 0, transformMusic);
}

void CSound::stopMusic() {
    if (bg()) bg()->stop(std::string(BG_MUSIC));
}

void CSound::onMusicChanged(bool enabled) {
    if (!enabled) return;
    // A loop started while the music was off plays at volume 0 and still counts as playing:
    // switching the music on starts it anew, audible, from the beginning.
    stopMusic();
    // playMusic returns early while the loop counts as playing, so without the stop the silent
    // loop would go on.
    playMusic();
}

void CSound::playGoal() { playOnceFX(std::string(SOUND_GOAL), transformGoal); }

void CSound::playCoin() { playRandomFX(SOUND_COIN, transformCoin); }

void CSound::playMassCoin() {
    if (fx()) fx()->play(std::string(SOUND_MULTI_COIN));
}

void CSound::playJump() { playRandomFX(SOUND_JUMP); }

void CSound::playHighJump() { playJump(); }

void CSound::playSlide() {
    if (fx()) fx()->play(std::string(SOUND_SLIDE));
}

void CSound::playFall() {
    if (fx()) fx()->play(std::string(SOUND_FALL[0]));
}

void CSound::playWhistle() { playOnceFX(std::string(SOUND_WHISTLE), transformWhistle); }

void CSound::playCry() { playOnceFX(std::string(SOUND_CRY), transformCry); }

void CSound::playPowerup(const std::string& type) {
    if (!fx()) return;
    if (type == "bonus") {
        fx()->play(std::string(SOUND_POWERUP[0]), 0, 0, transformPowerupBonus);
    } else if (type == "boots") {
        fx()->play(std::string(SOUND_POWERUP[1]), 0, 0, transformPowerupBoots);
    } else if (type == "magnet") {
        fx()->play(std::string(SOUND_POWERUP[2]));
    }
}

void CSound::playClick() {
    if (fx()) fx()->play(std::string(SOUND_CLICK));
}

}
