#pragma once
#include <cstdint>
#include <functional>

namespace game {

// The runtime's uniform random source for cosmetic and behavioural picks (jump animation, a
// defender's shirt, a stretcher's side, sneezes). Never the seeded level sequence G.ran, so a
// pick never shifts a seeded layout. Tests and replays install a seeded source. A thin name
// over lib::MathUtils, so the world model's draws are easy to find.
struct RuntimeRandom {
    // Uniform in [0, 1).
    static double random();
    // An integer from low to high inclusive.
    static std::int32_t randomInt(std::int32_t low, std::int32_t high);
    // An empty function restores the default generator.
    static void setRandomSource(std::function<double()> source);
};

}
