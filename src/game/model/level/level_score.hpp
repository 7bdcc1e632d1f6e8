#pragma once
#include <cstdint>

namespace game {

// The result of one run, built by the run loop when the run ends and read by the end screens.
class LevelScore {
public:
    bool success = false;
    std::uint32_t score = 0;
    // Tokens picked up during the run.
    std::uint32_t tokens = 0;
    std::uint32_t endBonusTokens = 0;
    // 0 to 3.
    std::uint32_t stars = 0;

    LevelScore() = default;
    LevelScore(bool success, std::uint32_t score, std::uint32_t tokens, std::uint32_t endBonusTokens,
               std::uint32_t stars)
        : success(success), score(score), tokens(tokens), endBonusTokens(endBonusTokens), stars(stars) {}
};

}
