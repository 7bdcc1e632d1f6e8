/*
 * Builds a stretch of level by repeated weighted picks, each naming a pattern to place or another
 * generator to enter. generate and generateStory open a Walk, whose step budget and depth the
 * recursive generateIn and storyIn share. Each of these calls setup first, because random draws
 * against the weights and the sum cached there. The pool and the random source live in G, so a
 * result depends on the order of the draws.
 */
#include "game/model/level/level_generator.hpp"

#include <algorithm>
#include <unordered_map>

#include "game/g.hpp"
#include "game/model/lenient_json.hpp"
#include "game/model/level/level_pattern.hpp"
#include "game/model/level/level_store.hpp"
#include "game/model/level/level_utils.hpp"
#include "lib/log/log.hpp"
#include "lib/utils/math_pseudo_random.hpp"

namespace game {

namespace {

std::unordered_map<std::string, LevelGenerator>& pool() { return G::levels->generators; }

lib::Logger& logger() { return lib::Log::use("LevelGenerator"); }

}

// What one top-level generation may still spend, shared by the sub-generators it enters.
struct LevelGenerator::Walk {
    int stepsLeft = MAX_STEPS;
    int depth = 0;
    bool capped = false;
};

// With min 3 and max 6, base is 2 and rate 1/4, so a weight of 10 counts as 2.5 at difficulty 3, 5
// at 4 and 10 from 6 on. With min 5 and max 0 the divisor is held at 1, giving full weight from 5.
LevelGeneratorItem::LevelGeneratorItem(std::string name, double weight, double minDifficulty, double maxDifficulty)
    : name(std::move(name)),
      weight(weight),
      base(minDifficulty - 1),
      rate(1 / std::max(maxDifficulty - minDifficulty + 1, 1.0)) {}

void LevelGeneratorItem::setup(double difficulty) {
    calculatedWeight = weight * std::clamp((difficulty - base) * rate, 0.0, 1.0);
}

// The new pool is built aside and moved in whole, so pointers from getGenerator must not be kept
// across a load.
void LevelGenerator::onLoad(const lib::Json& json) {
    std::unordered_map<std::string, LevelGenerator> loaded;
    if (json.is_object()) {
        for (const auto& [key, list] : json.items()) {
            LevelGenerator generator(key);
            if (list.is_array()) {
                for (const lib::Json& entry : list) {
                    generator.patterns.emplace_back(lenient::textAt(entry, "name"), lenient::numberAt(entry, "weight"),
                                                    lenient::numberAt(entry, "min"), lenient::numberAt(entry, "max"));
                }
            }
            loaded.insert_or_assign(key, std::move(generator));
        }
    }
    pool() = std::move(loaded);
}

LevelGenerator* LevelGenerator::getGenerator(const std::string& name) {
    auto it = pool().find(name);
    return it == pool().end() ? nullptr : &it->second;
}

std::size_t LevelGenerator::poolSize() { return pool().size(); }

void LevelGenerator::setup(double difficulty) {
    // The initial -1 makes the first setup at 0 or above compute the weights; later calls at the
    // same difficulty reuse them.
    if (difficulty != m_difficulty) {
        maxRandom = 0;
        for (LevelGeneratorItem& item : patterns) {
            item.setup(difficulty);
            maxRandom += item.calculatedWeight;
        }
        m_difficulty = difficulty;
    }
    // Cleared even when the weights are reused, so a pick left from an earlier call cannot
    // influence the next one.
    m_lastPick = -1;
}

// With weights 2, 0, 3 and r = 2.5, r falls to 0.5, stays there over the empty entry, then drops
// to -2.5, picking the third.
std::string LevelGenerator::random() {
    double r = G::ran->pseudoRandom() * maxRandom;
    const int count = static_cast<int>(patterns.size());
    int pick = -1;
    for (int i = 0; i < count; ++i) {
        double w = patterns[static_cast<std::size_t>(i)].calculatedWeight;
        if (w > 0) pick = i;  // rounding can leave r just above 0 after the last weight
        r -= w;
        if (r < 0) break;
    }
    if (pick < 0) return {};
    // A repeat moves on to the next weighted entry, wrapping round, without a second draw. An
    // entry whose weight equals the whole sum has no alternative and is kept.
    if (pick == m_lastPick && patterns[static_cast<std::size_t>(pick)].calculatedWeight != maxRandom) {
        for (int tries = 0; tries < count; ++tries) {
            pick = (pick + 1) % count;
            if (patterns[static_cast<std::size_t>(pick)].calculatedWeight != 0) break;
        }
    }
    m_lastPick = pick;
    return patterns[static_cast<std::size_t>(pick)].name;
}

std::vector<LevelElement> LevelGenerator::generate(double length, double difficulty, double startLane) {
    Walk walk;
    std::vector<LevelElement> result = generateIn(walk, length, difficulty, startLane);
    // Only reported: the elements gathered so far are still returned.
    if (walk.capped) {
        logger().error("generate: \"" + name + "\" stopped after " + std::to_string(MAX_STEPS) +
                       " picks without reaching " + lib::numberToString(length) + " units");
    }
    return result;
}

std::vector<LevelElement> LevelGenerator::generateIn(Walk& walk, double length, double difficulty, double startLane) {
    setup(difficulty);
    double lane = startLane;
    double produced = 0;
    std::vector<LevelElement> result;
    // The length is tested before each pick, so the last pattern may overshoot it.
    while (produced < length) {
        if (walk.stepsLeft-- <= 0) {
            walk.capped = true;
            break;
        }
        lane = LevelUtils::changeLane(lane);
        std::string picked = random();
        if (picked.empty()) {
            logger().error("generate: \"" + name + "\" has no weight at difficulty " + lib::numberToString(difficulty));
            break;
        }
        LevelGenerator* sub = getGenerator(picked);
        if (sub && sub != this) {
            // Skipping still costs a step, so a generator that keeps picking too deep a
            // sub-generator ends with the budget.
            if (walk.depth >= MAX_DEPTH) continue;
            ++walk.depth;
            std::vector<LevelElement> list =
                sub->generateIn(walk, std::min(length - produced, PATTERN_LENGTH), difficulty, lane);
            --walk.depth;
            // Counts what the sub-generator really returned, which may be more or less than it was
            // asked for.
            produced += LevelUtils::length(list);
            LevelUtils::concat(result, list);
        } else if (std::optional<LevelPattern> pattern = LevelPattern::getPattern(picked)) {
            pattern->setup(lane, G::ran->pseudoRandomInt(0, 1) == 1);
            produced += pattern->length;
            LevelUtils::concat(result, pattern->elements);
        }
    }
    return result;
}

lib::Json LevelGenerator::generateStory(double length, double difficulty, double startLane) {
    Walk walk;
    lib::Json out = lib::Json::array();
    storyIn(walk, out, length, difficulty, startLane);
    return out;
}

// As generateIn, but each sub-generator is asked for exactly PATTERN_LENGTH and counted as
// that much, and patterns are written as entries instead of being placed.
double LevelGenerator::storyIn(Walk& walk, lib::Json& out, double length, double difficulty, double startLane) {
    setup(difficulty);
    double lane = startLane;
    double produced = 0;
    // A step is spent only while length is still wanted. Running out just ends the list, without a
    // log line.
    while (produced < length && walk.stepsLeft-- > 0) {
        lane = LevelUtils::changeLane(lane);
        std::string picked = random();
        if (picked.empty()) break;
        LevelGenerator* sub = getGenerator(picked);
        if (sub && sub != this) {
            if (walk.depth >= MAX_DEPTH) continue;
            ++walk.depth;
            sub->storyIn(walk, out, PATTERN_LENGTH, difficulty, lane);
            --walk.depth;
            produced += PATTERN_LENGTH;
        } else if (std::optional<LevelPattern> pattern = LevelPattern::getPattern(picked)) {
            // Drawn after the pick, as in generateIn, but written out as "r" instead of being
            // applied.
            int mirror = G::ran->pseudoRandomInt(0, 1);
            out.push_back({{"n", picked}, {"l", lane}, {"r", mirror}});
            produced += pattern->length;
        }
    }
    return produced;
}

}
