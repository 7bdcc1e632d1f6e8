#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/model/powerup.hpp"

namespace game {

// The game profile as the run uses it (G.member): lives, progress, tokens, the worn shirt and
// the power-up levels.
// TODO(lead): a stand-in with the profile's run-facing fields and operations only (no refill
// over time, no saving, no achievements); replace it with the full game profile when it lands.
class Member {
public:
    static constexpr std::uint32_t kMaxLives = 7;

    // Lives in stock above 0.
    virtual bool hasLives();
    // One life less (only when there is one).
    virtual void consumeLife();
    // Best score and stars, the next level unlocked, tokens added, one life back.
    virtual void levelCompleted(std::uint32_t levelId, std::uint32_t score, std::uint32_t tokens, std::uint32_t stars);
    // High score and tokens.
    virtual void arcadeGameOver(std::uint32_t score, std::uint32_t tokens);
    virtual ~Member() = default;

    std::uint32_t lives = kMaxLives;
    std::uint32_t tokens = 0;
    std::uint32_t runs = 0;
    std::uint32_t unlockedLevel = 0;
    std::uint32_t selectedSkin = 0;
    std::vector<std::uint32_t> stars;
    std::vector<std::uint32_t> highScores;
    std::uint32_t arcadeHighScore = 0;
    std::vector<std::shared_ptr<Powerup>> powerups;
};

}  // namespace game
