#pragma once
#include <cstdint>
#include <functional>

namespace lib {

// The game's reproducible random source: a cursor cycling through a fixed table of 5000 reals
// in (0, 1). The same seed gives the same draws on every device, which is what lets a story
// level be stored as a seed and a World Cup episode draw the same schedule every time. The
// registry holds the shared instance (G.ran); an instance is only its cursor.
//
// The cursor moves before it reads: after seed s the draws are table[s + 1], table[s + 2], ...
// wrapping at 5000. Seeding and randomize() consume no entry; every draw consumes exactly one.
class MathPseudoRandom {
public:
    // A uniform number in [0, 1), as the runtime's random source gives it.
    using RandomSource = std::function<double()>;

    static constexpr std::int32_t kTableSize = 5000;

    // The seed is taken as a 32-bit signed integer, so values from 2^31 up count as negative.
    explicit MathPseudoRandom(std::uint32_t seed = 0);

    // The cursor, an index from 0 to 4999.
    std::int32_t randomSeed() const { return static_cast<std::int32_t>(m_randomSeed); }
    // cursor = |seed| mod 5000.
    void setRandomSeed(std::int32_t seed);

    // Moves the cursor to a random index, from the runtime's source (not the table), so that
    // arcade runs and power-up placement differ from play to play.
    void randomize();
    // Replaces the source behind randomize(); an empty function restores the runtime's.
    void setRandomSource(RandomSource source);

    // Advances the cursor and returns the entry there: strictly between 0 and 1.
    double pseudoRandom() {
        if (++m_randomSeed == static_cast<std::uint32_t>(kTableSize)) m_randomSeed = 0;
        return s_table[m_randomSeed];
    }
    // pseudoRandom() * (high - low) + low.
    double pseudoRandomNumber(double low = 0, double high = 1);
    // The integer part of pseudoRandom() * (1 + high - low), plus low: for low <= high one of
    // the integers from low to high.
    std::int32_t pseudoRandomInt(std::int32_t low = 0, std::int32_t high = 1);

    // The table's entry count: 0 until the first instance is made, then 5000.
    static double length();

private:
    static const double* s_table;

    std::uint32_t m_randomSeed = 0;
    RandomSource m_randomSource;
};

}
