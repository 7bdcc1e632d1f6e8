/*
 * Builds the element list of a run and works out the points and stars it can give. A layout comes
 * from listed patterns or from the "main" generator, then power-ups are added to it and setStart
 * places it; a story level also gets the goal in between. An arcade level goes on through
 * extend(), which appends harder blocks to the same list. The level table, the random sequence and
 * the tuning are shared through G, so its slots must be filled before these functions run.
 */
#include "game/model/level/level.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/g.hpp"
#include "game/model/lenient_json.hpp"
#include "game/model/level/level_generator.hpp"
#include "game/model/level/level_pattern.hpp"
#include "game/model/level/level_store.hpp"
#include "game/model/level/level_utils.hpp"
#include "game/model/run_tuning.hpp"
#include "lib/log/log.hpp"
#include "lib/utils/math_pseudo_random.hpp"
#include "lib/utils/math_utils.hpp"
#include "lib/utils/number_text.hpp"

namespace game {

namespace {

lib::Json& levelsTable() { return G::levels->levels; }

lib::Logger& logger() { return lib::Log::use("Level"); }

// A missing or unreadable seed gives 0, which getLevel takes as no seed. The clamp comes before
// the cast because converting a double outside the integer's range is undefined: 3000000000
// becomes 2147483647.
std::int32_t seedOf(const lib::Json& row) {
    double seed = std::trunc(lenient::numberAt(row, "seed"));
    seed = std::clamp(seed, double(std::numeric_limits<std::int32_t>::min()),
                      double(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(seed);
}

// The explicit list of a row: the row itself when it is a list, else its "patterns" list.
const lib::Json* explicitList(const lib::Json& row) {
    if (row.is_array()) return &row;
    if (row.is_object()) {
        auto it = row.find("patterns");
        if (it != row.end() && it->is_array()) return &*it;
    }
    return nullptr;
}

// Without a loaded generator this logs an error and returns an empty list, so callers carry on
// with a level that has no layout.
std::vector<LevelElement> generateMain(double length, double difficulty) {
    LevelGenerator* main = Level::generator();
    if (!main) {
        logger().error("generate: no \"main\" generator is loaded");
        return {};
    }
    return main->generate(length, difficulty, 0);
}

}

Level::Level(std::vector<LevelElement> elements, std::string mode, double difficulty)
    : elements(std::move(elements)), mode(std::move(mode)), difficulty(difficulty) {}

// Replaces the whole table, so references to rows taken earlier through levels() no longer hold.
void Level::onLoad(const lib::Json& json) { levelsTable() = json; }

const lib::Json& Level::levels() { return levelsTable(); }

LevelGenerator* Level::generator() { return LevelGenerator::getGenerator("main"); }

double Level::POWERUP_DISTANCE() { return G::tuning->minDistancePowerups; }

Level Level::generate(double length, const std::string& mode, double difficulty) {
    if (length == 0) length = DEFAULT_LENGTH;
    logger().time("generate");
    std::vector<LevelElement> elements = generateMain(length, difficulty);
    logger().timeEnd("generate");
    LevelUtils::addPowerups(elements, POWERUP_DISTANCE(), visiblePowerups());
    LevelUtils::setStart(elements, START_DISTANCE);
    return Level(std::move(elements), mode, difficulty);
}

// A row's explicit list takes precedence over its seed. A row with neither still gives a level,
// holding little more than the goal; only a missing table or row gives nothing.
std::optional<Level> Level::getLevel(std::uint32_t id) {
    const lib::Json& table = levelsTable();
    if (!table.is_object()) return std::nullopt;
    auto it = table.find(std::to_string(id));
    if (it == table.end()) return std::nullopt;
    const lib::Json& row = *it;

    double difficulty = lenient::numberAt(row, "difficulty");
    std::vector<LevelElement> elements;
    if (const lib::Json* list = explicitList(row)) {
        for (const lib::Json& entry : *list) {
            std::optional<LevelPattern> pattern = LevelPattern::getPattern(lenient::textAt(entry, "n"));
            // An unknown pattern name drops that entry alone, and the rest of the list is still
            // laid out.
            if (!pattern) continue;
            pattern->setup(lenient::numberAt(entry, "l"), lenient::truthAt(entry, "r"));
            LevelUtils::concat(elements, pattern->elements);
        }
    } else if (std::int32_t seed = seedOf(row); seed != 0) {
        // Must come right before the generation: a draw in between would shift the sequence and
        // change the layout of the level.
        G::ran->setRandomSeed(seed);
        elements = generateMain(std::trunc(lenient::numberAt(row, "length")), difficulty);
    }
    // The layout is fixed by now; the power-ups differ from play to play.
    G::ran->randomize();
    LevelUtils::addPowerups(elements, POWERUP_DISTANCE(), visiblePowerups());
    // The goal joins after the power-ups are placed, so addPowerups never works on its elements,
    // but before setStart, which therefore sees the complete list.
    if (std::optional<LevelPattern> goal = LevelPattern::getPattern("goal")) {
        LevelUtils::concat(elements, goal->elements);
    }
    LevelUtils::setStart(elements, START_DISTANCE);

    Level level(std::move(elements), MODE_STORY, difficulty);
    level.id = static_cast<std::int32_t>(id);
    return level;
}

// Levels up to 5 have difficulty 0, then it grows by 0.2 a level, rounded to one decimal: level 8
// gives length 6600 and difficulty 0.6. The result is a fragment to paste into the levels file,
// with a leading line break and a trailing comma.
std::string Level::generateStory(std::int32_t levelId) {
    double length = 5000 + 200.0 * levelId;
    double difficulty = std::round(std::max(0.0, (levelId - 5) * 0.2) * 10) / 10;
    // Read before the generator runs, so that the row records the position the generation starts
    // from.
    std::int32_t seed = G::ran->randomSeed();
    if (LevelGenerator* main = generator()) main->generateStory(length, difficulty);
    lib::Json row = {{"seed", seed}, {"length", length}, {"difficulty", difficulty}};
    return "\n\t\"" + std::to_string(levelId) + "\": " + row.dump() + ",";
}

void Level::purge() { elements.clear(); }

// Difficulty rises before the block is generated, so a level begun at 0 gets its second block at
// 1. Power-ups are then added over the whole list, so blocks not purged beforehand are processed
// again. setStart is not called here: only the first block has the starting gap.
void Level::extend(double length) {
    if (mode != MODE_ARCADE) return;
    if (length == 0) length = DEFAULT_LENGTH;
    difficulty += 1;
    logger().info("difficulty: " + lib::numberToString(difficulty));
    logger().time("generate");
    LevelUtils::concat(elements, generateMain(length, difficulty));
    logger().timeEnd("generate");
    LevelUtils::addPowerups(elements, POWERUP_DISTANCE(), visiblePowerups());
}

// Adds the distance to what can be collected or tackled on the way. Among defenders only the
// "block" type counts, so a new element that gives points needs its own counter here.
double Level::scoreMax() const {
    const RunTuning::Score& points = G::tuning->score;
    const double meter = points.meter, token = points.token, defender = points.tackleDefender;
    const double referee = points.tackleReferee, streaker = points.tackleStreaker;

    double coins = 0, defenders = 0, referees = 0, streakers = 0;
    for (const LevelElement& e : elements) {
        if (e.className == "coin") ++coins;
        else if (e.className == "defender" && e.type == "block") ++defenders;
        else if (e.className == "referee") ++referees;
        else if (e.className == "streaker") ++streakers;
    }
    const std::uint32_t distance = lib::MathUtils::toUInt32(LevelUtils::length(elements));
    return distance * meter + coins * token + defenders * defender + referees * referee + streakers * streaker;
}

// With a maximum of 10000, level 5 has thresholds 0, 3000 and 4500; from level 10 on they are 0,
// 6000 and 9000.
std::array<double, 3> Level::scoreSteps() const {
    double m = scoreMax();
    double f = id < 10 ? id / 10.0 : 1.0;
    return {0, m * f * 0.6, m * f * 0.9};
}

// Relies on the thresholds rising, as it stops at the first one missed. Reaching a threshold
// exactly earns its star, and since the first is 0, a score of 0 already earns one.
std::uint32_t Level::scoreStep(double score) const {
    std::uint32_t stars = 0;
    for (double threshold : scoreSteps()) {
        if (score < threshold) break;
        ++stars;
    }
    return stars;
}

}
