#pragma once
#include <string>
#include <vector>

#include "game/g.hpp"
#include "game/model/level/level_data.hpp"
#include "game/model/level/level_element.hpp"
#include "game/model/level/level_store.hpp"
#include "lib/utils/number_text.hpp"

namespace testing_support {

// Loads the packaged level files into the level stores (once per test; cheap).
inline bool loadPackagedLevels() {
    game::G::levels->packagedFolder = ZLM_ASSETS_DIR;
    return game::LevelData::loadPackaged();
}

// One element with its absolute z, as a line of a golden table: "coin -1 1000 0".
inline std::vector<std::string> placedRows(const std::vector<game::LevelElement>& elements) {
    std::vector<std::string> rows;
    double z = 0;
    for (const game::LevelElement& e : elements) {
        z += e.distance;
        std::string what = e.className.empty() ? "spacer" : e.className;
        if (!e.type.empty()) what += ":" + e.type;
        rows.push_back(what + " " + lib::numberToString(e.lane) + " " + lib::numberToString(z) +
                       (e.y != 0 ? " y" + lib::numberToString(e.y) : ""));
    }
    return rows;
}

}
