/*
 * Forwards each call to lib::MathUtils and keeps no state, so a source installed here also serves
 * direct lib::MathUtils callers.
 */
#include "game/model/map/runtime_random.hpp"

#include "lib/utils/math_utils.hpp"

namespace game {

double RuntimeRandom::random() { return lib::MathUtils::random(); }

std::int32_t RuntimeRandom::randomInt(std::int32_t low, std::int32_t high) {
    return lib::MathUtils::randomInt(low, high);
}

void RuntimeRandom::setRandomSource(std::function<double()> source) {
    lib::MathUtils::setRandomSource(std::move(source));
}

}
