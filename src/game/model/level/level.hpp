#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/model/level/level_element.hpp"
#include "lib/utils/json.hpp"

namespace game {

class LevelGenerator;

// One run's list of level elements: a story level (a fixed list or a seeded generation from
// "data/levels.json", then power-ups and the goal) or an arcade level, generated in blocks of
// DEFAULT_LENGTH units of growing difficulty. A Level lives for one run; the streamer empties
// an arcade level and extends it block by block (difficulty 0, 1, 2, ...).
//
// Layouts draw only from G.ran: a seeded level moves it to its seed first, and every story
// level jumps to a random position once its layout is done, so the layout is the same at every
// play and the power-ups are not.
class Level {
public:
    static constexpr const char* MODE_ARCADE = "arcade";
    static constexpr const char* MODE_STORY = "story";
    // Units per arcade block.
    static constexpr double DEFAULT_LENGTH = 10000;
    // The first element of a story level and of the first arcade block stands this far out.
    static constexpr double START_DISTANCE = 1000;

    std::int32_t id = -1;
    std::vector<LevelElement> elements;
    std::string mode = MODE_ARCADE;
    double difficulty = 0;

    explicit Level(std::vector<LevelElement> elements = {}, std::string mode = MODE_ARCADE, double difficulty = 0);

    // ---- class-wide ----
    // Keeps the parsed levels file (one row per level id in decimal).
    static void onLoad(const lib::Json& json);
    static const lib::Json& levels();
    // The generator named "main", or null when none is loaded.
    static LevelGenerator* generator();
    // A new arcade-style level of about `length` units (DEFAULT_LENGTH when 0).
    static Level generate(double length = 0, const std::string& mode = MODE_ARCADE, double difficulty = 0);
    // Story level `id`, or nothing when the levels file has no such row.
    static std::optional<Level> getLevel(std::uint32_t id);
    // The configuration's minDistancePowerups (3000 shipped).
    static double POWERUP_DISTANCE();
    // The names of the visible power-ups that untyped slots are given.
    static std::vector<std::string> visiblePowerups();
    // Developer aid: one levels-file row for `levelId` seeded at G.ran's current position.
    static std::string generateStory(std::int32_t levelId);

    // ---- one level ----
    // Empties the element list in place.
    void purge();
    // Appends one arcade block at the next difficulty (arcade mode only).
    void extend(double length = 0);
    // The most points the level can give.
    double scoreMax() const;
    // Star thresholds [0, 60 %, 90 %] of scoreMax, scaled down for the first ten levels.
    std::array<double, 3> scoreSteps() const;
    // The stars (0 to 3) that `score` earns.
    std::uint32_t scoreStep(double score) const;
};

}
