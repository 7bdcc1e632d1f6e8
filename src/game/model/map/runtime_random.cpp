#include "game/model/map/runtime_random.hpp"

#include <cmath>
#include <random>

namespace game {

namespace {

std::function<double()>& source() {
    static std::function<double()> s;
    return s;
}

}  // namespace

double RuntimeRandom::random() {
    if (auto& s = source()) return s();
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

std::int32_t RuntimeRandom::randomInt(std::int32_t low, std::int32_t high) {
    double span = 1.0 + static_cast<double>(high) - static_cast<double>(low);
    return static_cast<std::int32_t>(std::floor(random() * span) + static_cast<double>(low));
}

void RuntimeRandom::setRandomSource(std::function<double()> s) { source() = std::move(s); }

}  // namespace game
