#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace lib::detail {

inline constexpr std::size_t kPseudoRandomTableSize = 5000;

// Numerators of the seeded sequence's table (entry = n / 2^31), in draw order. Frozen data:
// read by MathPseudoRandom and checked entry by entry in its tests.
extern const std::array<std::uint32_t, kPseudoRandomTableSize> kPseudoRandomNumerators;

}
