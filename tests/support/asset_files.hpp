#pragma once
// The packaged files as tests read them directly: a path under assets/ and a JSON file parsed
// (a whole file as text is display_fixtures' readText).
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "lib/utils/json.hpp"
#include "platform/display/display_fixtures.hpp"  // readText

namespace testing_support {

inline std::string assetPath(std::string_view name) { return std::string(ZLM_ASSETS_DIR) + "/" + std::string(name); }

inline lib::Json readAssetJson(const std::string& name) { return lib::Json::parse(readText(assetPath(name))); }

}
