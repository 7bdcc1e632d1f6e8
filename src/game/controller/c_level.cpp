/*
 * Feeds the map just ahead of the runner and clears it behind, one call per tick. A level
 * element's distance counts from the element before it, so positions form a chain: add() turns
 * each distance into an absolute z and leaves it, cut to a whole number, in m_lastZ for the next.
 * setup() must restart that chain, the coin spiral and the banner marks before a new level is
 * streamed. Map elements are borrowed from G::cmap and go back there once swept.
 */
#include "game/controller/c_level.hpp"

#include <cmath>

#include "game/c.hpp"
#include "game/controller/c_map.hpp"
#include "game/g.hpp"
#include "game/model/level/level.hpp"
#include "game/model/level/level_utils.hpp"
#include "game/model/map/elements/bonus.hpp"
#include "game/model/map/elements/coin.hpp"
#include "game/model/map/elements/defender.hpp"
#include "game/model/map/elements/goal.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/map/elements/obstacle.hpp"
#include "game/model/map/elements/referee.hpp"
#include "game/model/map/elements/streaker.hpp"
#include "game/model/map/elements/stretcher.hpp"
#include "game/model/map/map.hpp"
#include "game/services/run_screens.hpp"

namespace game {

void CLevel::setup(Level& level) {
    m_level = &level;
    m_index = 0;
    m_lastZ = 0;
    m_hasLastCoin = false;
    m_lastCoinAngle = 0;
    m_lastCoinZ = 0;
    m_stepIndex = 0;
    m_nextMark = DISTANCE_STEP[0];
    // The goal stands 50 units beyond the goalkeeper that closes every story level.
    if (level.mode == Level::MODE_STORY) addGoal(LevelUtils::length(level.elements) + 50);
}

// The sweep and the banners run even before a level is set; only the spawning in between needs
// one.
void CLevel::update(double distance) {
    sweep(distance);
    if (m_level) {
        std::vector<LevelElement>& elements = m_level->elements;
        while (m_index < static_cast<std::int32_t>(elements.size())) {
            const LevelElement& next = elements[static_cast<std::size_t>(m_index)];
            // Strictly less: with m_lastZ 3000 and a next distance of 250.7, the test value is
            // 3250, so the element appears once the runner is past 2250. The first element out of
            // reach ends the loop, and several may be placed in one call.
            if (!(std::trunc(next.distance) + m_lastZ < distance + APPEARANCE_DISTANCE)) break;
            add(next);
            ++m_index;
        }
        // Without a generator there is no next block to ask for (the stores failed to load).
        if (m_index >= static_cast<std::int32_t>(elements.size()) && m_level->mode == Level::MODE_ARCADE &&
            Level::generator()) {
            // The next block continues where this one ended: the last z and coin carry over.
            m_level->purge();
            m_level->extend();
            // The spawn loop has already run, so the new block's first element is looked at on the
            // next call.
            m_index = 0;
        }
    }
    showDistance(distance);
}

// Walks by position: a removal closes the list up, so the walk stays where it is.
void CLevel::sweep(double distance) {
    const std::vector<Element*>& elements = G::map->elements();
    for (std::size_t i = 0; i < elements.size();) {
        Element* e = elements[i];
        // With the runner at 1000, an element at 699 goes and one at exactly 700 stays. The NaN
        // test is needed because a comparison with NaN is false and would keep such an element
        // forever.
        if (e && (std::isnan(e->z) || e->z - distance < REMOVAL_DISTANCE)) {
            G::cmap->remove(*e);
        } else {
            ++i;
        }
    }
}

void CLevel::showDistance(double distance) {
    // At 40 units to the metre, the 100 mark is passed just after z 4000. One call raises at most
    // one banner, so a jump over several marks announces them on successive calls.
    if (!(distanceToMeter(distance) > m_nextMark)) return;
    G::screens->showUIEvent("distance", m_nextMark);
    if (m_stepIndex + 1 < DISTANCE_STEP.size()) {
        m_nextMark = DISTANCE_STEP[++m_stepIndex];
    } else {
        m_nextMark += DISTANCE_STEP.back();
    }
}

void CLevel::add(const LevelElement& levelElement) {
    const double x = levelElement.lane * C::LANE_WIDTH;
    const double z = levelElement.distance + m_lastZ;
    double angle = 0;
    const std::string& kind = levelElement.className;

    Element* element = nullptr;
    if (kind == "coin") {
        element = G::cmap->retrieve<Coin>();
        // A coin 60 units after the previous one is turned 0.2 radian further; the first coin
        // since setup keeps angle 0.
        if (m_hasLastCoin) angle = m_lastCoinAngle + (z - m_lastCoinZ) / 300;
        m_hasLastCoin = true;
        m_lastCoinAngle = angle;
        m_lastCoinZ = z;
    } else if (kind == "bonus") {
        // An untyped slot is a placeholder that received no power-up.
        if (!levelElement.type.empty()) element = G::cmap->retrieve<Bonus>();
    } else if (kind == "obstacle") {
        element = G::cmap->retrieve<Obstacle>();
    } else if (kind == "defender") {
        element = G::cmap->retrieve<Defender>();
    } else if (kind == "stretcher") {
        element = G::cmap->retrieve<Stretcher>();
    } else if (kind == "streaker") {
        element = G::cmap->retrieve<Streaker>();
    } else if (kind == "referee") {
        element = G::cmap->retrieve<Referee>();
    }

    if (element) {
        lib::Json args = {{"x", x}, {"y", levelElement.y}, {"z", z}, {"angle", angle}};
        if (!levelElement.type.empty()) args["type"] = levelElement.type;
        if (element->elementClass() == ElementClass::Defender) {
            // The defender's setup also takes the runner. The cast holds because the element's
            // class was checked just before.
            static_cast<Defender*>(element)->setup(args, G::runner());
        } else {
            element->setup(args);
        }
        G::cmap->add(*element);
    }
    // Moves on even when nothing was placed, because the next distance is still measured from this
    // slot. A z of 3250.7 is stored as 3250.
    m_lastZ = static_cast<std::int32_t>(std::trunc(z));
}

// Takes an absolute z and leaves m_lastZ alone, so placing the goal first does not shift the
// elements that follow.
void CLevel::addGoal(double z) {
    Goal* goal = G::cmap->retrieve<Goal>();
    goal->setup({{"z", z}});
    G::cmap->add(*goal);
}

}
