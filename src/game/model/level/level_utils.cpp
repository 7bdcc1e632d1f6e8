#include "game/model/level/level_utils.hpp"

#include <algorithm>
#include <cmath>

#include "game/g.hpp"
#include "lib/utils/math_pseudo_random.hpp"

namespace game {

double LevelUtils::changeLane(double origin) {
    if (origin != MIDDLE_LANE) return MIDDLE_LANE;
    return G::ran->pseudoRandomInt(0, 1) == 0 ? -1 : 1;
}

double LevelUtils::modLane(double lane) { return std::fmod(lane + 1 + 3, 3.0) - 1; }

LevelUtils::Elements& LevelUtils::setStart(Elements& list, double start) {
    if (!list.empty()) list.front().distance = start;
    return list;
}

double LevelUtils::length(const Elements& list) {
    double total = 0;
    for (const LevelElement& e : list) total += e.distance;
    return total;
}

LevelUtils::Elements& LevelUtils::concat(Elements& list, const Elements& items) {
    addLinkCoin(list, items);
    list.insert(list.end(), items.begin(), items.end());
    return list;
}

void LevelUtils::addLinkCoin(Elements& before, const Elements& after) {
    if (before.empty() || after.empty()) return;
    const LevelElement& last = before.back();
    const LevelElement& first = after.front();
    if (last.className != "coin" || first.className != "coin") return;
    LevelElement link;
    link.className = "coin";
    link.distance = 100;
    link.lane = (last.lane + first.lane) / 2;
    before.push_back(link);
}

// A counter of units since the last placed power-up starts at half the spacing. An untyped
// slot past `minDistance` gets a power-up when a draw pseudoRandomInt(0, n) hits 1, with
// n = max(2, 10 * minDistance / counter): the longer the gap, the likelier (1 in n + 1). The
// chosen slot's own distance is not counted; a second draw picks the power-up.
void LevelUtils::addPowerups(Elements& list, double minDistance, const std::vector<std::string>& powerups) {
    if (powerups.empty()) return;
    double counter = minDistance / 2;
    for (LevelElement& e : list) {
        if (e.className == "bonus" && e.type.empty() && counter > minDistance) {
            auto n = static_cast<std::int32_t>(std::max(2.0, 10 * minDistance / counter));
            if (G::ran->pseudoRandomInt(0, n) == 1) {
                auto count = static_cast<std::int32_t>(powerups.size());
                e.type = powerups[static_cast<std::size_t>(G::ran->pseudoRandomInt(0, count - 1))];
                counter = 0;
                continue;
            }
        }
        counter += e.distance;
    }
}

double LevelUtils::randomLane() { return G::ran->pseudoRandomInt(-1, 1); }

}
