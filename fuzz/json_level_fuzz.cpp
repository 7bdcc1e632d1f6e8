// A level data file from a download: read within the level bounds, then checked as each of
// the three files beside the packaged copies of the other two. The checks must end quickly
// with a verdict, whatever the shape.
#include <optional>

#include "game/g.hpp"
#include "game/model/level/level_data.hpp"
#include "game/model/level/level_store.hpp"
#include "json_fuzz_checks.hpp"

namespace {

const game::LevelData::Files& packaged() {
    static const game::LevelData::Files files = [] {
        game::G::levels->packagedFolder = ZLM_ASSETS_DIR;
        std::optional<game::LevelData::Files> read = game::LevelData::readPackaged();
        if (!read) __builtin_trap();
        return *read;
    }();
    return files;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const game::LevelData::Files& files = packaged();
    platform::JsonRead read = fuzz::readAndCheck(fuzz::textOf(data, size), game::LevelData::kJsonLimits);
    if (!read.ok()) return 0;
    const lib::Json& file = read.value;
    (void)game::LevelData::checkPatterns(file);
    (void)game::LevelData::checkGenerators(file, files.patterns);
    (void)game::LevelData::checkLevels(file, files.patterns);
    // As the patterns the others are checked against.
    if (!game::LevelData::checkPatterns(file)) {
        (void)game::LevelData::checkGenerators(files.generators, file);
        (void)game::LevelData::checkLevels(files.levels, file);
    }
    return 0;
}
