#include "lib/utils/math_pseudo_random.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>

#include "lib/utils/math_pseudo_random_table.hpp"

namespace lib {

namespace {

static_assert(detail::kPseudoRandomTableSize == MathPseudoRandom::kTableSize);

using Table = std::array<double, detail::kPseudoRandomTableSize>;

// Built on the first construction; division by 2^31 is exact, so every device holds the
// same doubles.
const Table& builtTable() {
    static const Table table = [] {
        Table t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            t[i] = static_cast<double>(detail::kPseudoRandomNumerators[i]) / 2147483648.0;
        }
        return t;
    }();
    return table;
}

// The runtime's uniform source: 53 random bits scaled into [0, 1).
double runtimeRandom() {
    static std::mt19937_64 engine{std::random_device{}()};
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

// A real as a 32-bit signed integer the way the game's integer conversion does it:
// truncated, then wrapped modulo 2^32 (NaN and infinities give 0).
std::int32_t toInt32(double value) {
    if (!std::isfinite(value)) return 0;
    const double wrapped = std::fmod(std::trunc(value), 4294967296.0);
    const auto bits =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
    return static_cast<std::int32_t>(bits);
}

}

const double* MathPseudoRandom::s_table = nullptr;

MathPseudoRandom::MathPseudoRandom(std::uint32_t seed) {
    if (!s_table) s_table = builtTable().data();
    setRandomSeed(static_cast<std::int32_t>(seed));
}

void MathPseudoRandom::setRandomSeed(std::int32_t seed) {
    // Through 64 bits, so the most negative seed has an absolute value too.
    m_randomSeed = static_cast<std::uint32_t>(std::llabs(static_cast<std::int64_t>(seed)) % kTableSize);
}

void MathPseudoRandom::randomize() {
    const double r = m_randomSource ? m_randomSource() : runtimeRandom();
    // A source outside [0, 1) (or NaN) is clamped rather than trusted with an index.
    const double index = std::floor(r * kTableSize);
    if (!(index >= 0)) {
        m_randomSeed = 0;
    } else if (index >= kTableSize) {
        m_randomSeed = kTableSize - 1;
    } else {
        m_randomSeed = static_cast<std::uint32_t>(index);
    }
}

void MathPseudoRandom::setRandomSource(RandomSource source) { m_randomSource = std::move(source); }

double MathPseudoRandom::pseudoRandomNumber(double low, double high) { return pseudoRandom() * (high - low) + low; }

std::int32_t MathPseudoRandom::pseudoRandomInt(std::int32_t low, std::int32_t high) {
    // Formed in doubles, so a span of the whole 32-bit range does not overflow.
    const double span = 1.0 + static_cast<double>(high) - static_cast<double>(low);
    return toInt32(std::trunc(pseudoRandom() * span) + static_cast<double>(low));
}

double MathPseudoRandom::length() { return s_table ? static_cast<double>(kTableSize) : 0.0; }

}
