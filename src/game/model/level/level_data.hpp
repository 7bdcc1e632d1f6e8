#pragma once
#include <optional>
#include <string>

#include "lib/utils/json.hpp"
#include "platform/runtime/json_reader.hpp"

namespace game {

// The three level data files ("data/levels.json", "data/patterns.json",
// "data/generators.json") checked before they replace the level stores. The run assets hand
// the parsed files to onLoad; a file that fails its check is refused with a logged error and
// its packaged copy is used instead, so a bad download never reaches the generator. The stores
// and the packaged folder (whose data/ holds those copies) are G.levels.
//
// What is checked, besides the shapes: every pattern and generator name resolves; no generator
// reaches itself through its entries; "main" and every generator it can pick have some positive
// weight at every difficulty they can be asked at, and "main" can always pick something that
// advances along the pitch; no pattern goes backwards; every element is a class the level
// places, of a type that class knows; a level places its patterns on lane -1, 0 or 1; the
// levels file holds at least one level; sizes and numbers stay within bounds. Names are
// indexed once per check, so a check is linear in the files.
class LevelData {
public:
    struct Files {
        lib::Json levels;
        lib::Json patterns;
        lib::Json generators;
    };

    // How a level data file is read, packaged or downloaded: no table holds more than 10000
    // entries, which the checks also hold to.
    static constexpr platform::JsonLimits kJsonLimits{.maxBytes = 4u << 20,
                                                      .maxDepth = 16,
                                                      .maxObjectMembers = 10000,
                                                      .maxArrayItems = 10000,
                                                      .maxStringBytes = 1024};

    // The reason the patterns file is refused, or nothing when it is sound.
    static std::optional<std::string> checkPatterns(const lib::Json& patterns);
    // The same for the generators, whose names resolve against `patterns`.
    static std::optional<std::string> checkGenerators(const lib::Json& generators, const lib::Json& patterns);
    // The same for the levels table, whose explicit lists name `patterns`.
    static std::optional<std::string> checkLevels(const lib::Json& levels, const lib::Json& patterns);

    // Checks the files and fills the level stores; a refused file is replaced by its packaged
    // copy. True when every file given was accepted.
    static bool onLoad(const Files& files);
    // Fills the level stores from the packaged copies; false (logged) when they are unreadable.
    static bool loadPackaged();
    // The packaged copies, parsed; nothing (logged) when a file is missing or not JSON.
    static std::optional<Files> readPackaged();

private:
    static void apply(const Files& files);
};

}
