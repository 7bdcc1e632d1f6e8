#include "game/model/member.hpp"

#include <algorithm>

namespace game {

bool Member::hasLives() { return lives > 0; }

void Member::consumeLife() {
    if (lives > 0) --lives;
}

void Member::levelCompleted(std::uint32_t levelId, std::uint32_t score, std::uint32_t tokens_, std::uint32_t stars_) {
    if (highScores.size() <= levelId) highScores.resize(levelId + 1, 0);
    if (stars.size() <= levelId) stars.resize(levelId + 1, 0);
    if (highScores[levelId] < score || highScores[levelId] == 0) {
        highScores[levelId] = score;
        stars[levelId] = stars_;
    }
    unlockedLevel = std::max(unlockedLevel, levelId + 1);
    tokens += tokens_;
    lives = std::min(kMaxLives, lives + 1);
}

void Member::arcadeGameOver(std::uint32_t score, std::uint32_t tokens_) {
    arcadeHighScore = std::max(arcadeHighScore, score);
    tokens += tokens_;
}

}  // namespace game
