#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/model/level/level_element.hpp"
#include "lib/utils/json.hpp"

namespace game {

// One weighted entry of a generator: a pattern or another generator. Its weight grows in with
// the difficulty: nothing up to min - 1, full weight from max on (from min when max <= min).
struct LevelGeneratorItem {
    std::string name;
    double weight = 0;
    double base = 0;  // min - 1
    double rate = 1;  // 1 / max(max - min + 1, 1)
    // The weight at the difficulty last set up.
    double calculatedWeight = 0;

    LevelGeneratorItem(std::string name, double weight, double minDifficulty, double maxDifficulty);
    void setup(double difficulty);
};

// A named weighted list of patterns and sub-generators from "data/generators.json". generate()
// strings picks together, alternating lanes between the middle and a random side, drawing
// only from G.ran; a pick never repeats the previous one of the same generator unless it is the
// only one possible. The class-wide pool holds the loaded generators for the whole boot.
class LevelGenerator {
public:
    // The most that one call of a sub-generator is asked for.
    static constexpr double PATTERN_LENGTH = 3000;
    // Steps (picks) allowed in one top-level generation: far above any real level (a 45000
    // unit level takes about 200), so data that cannot advance stops instead of hanging a frame.
    static constexpr int MAX_STEPS = 20000;
    // Sub-generators nested deeper than this are not entered (the data check refuses cycles).
    static constexpr int MAX_DEPTH = 8;

    std::string name;
    std::vector<LevelGeneratorItem> patterns;
    // The sum of the calculated weights.
    double maxRandom = 0;

    explicit LevelGenerator(std::string name = {}) : name(std::move(name)) {}

    // Rebuilds the pool from the parsed file: each key a generator name, each value a list of
    // {name, weight, min, max} (missing numbers are 0).
    static void onLoad(const lib::Json& json);
    // The pooled generator of that name, or null.
    static LevelGenerator* getGenerator(const std::string& name);
    static std::size_t poolSize();

    // Recomputes the weights for a new difficulty; always forgets the last pick.
    void setup(double difficulty);
    // One pick (one draw); returns the entry's name, empty when nothing can be picked.
    std::string random();
    // About `length` units of elements at `difficulty`, starting from `startLane`.
    std::vector<LevelElement> generate(double length, double difficulty, double startLane = 0);
    // Developer aid: the same walk, as explicit-list entries {n, l, r} of the levels file.
    lib::Json generateStory(double length, double difficulty = 0, double startLane = 0);

private:
    struct Walk;
    std::vector<LevelElement> generateIn(Walk& walk, double length, double difficulty, double startLane);
    double storyIn(Walk& walk, lib::Json& out, double length, double difficulty, double startLane);

    double m_difficulty = -1;
    int m_lastPick = -1;
};

}
