#pragma once
#include <optional>
#include <string>

#include "platform/display/font_registry.hpp"

namespace testing_support {

// The game's packaged TrueType fonts, registered under the system names the texts ask for
// ("Arial", "Arial Black"). The error, if any, for the caller to report its own way.
inline std::optional<std::string> addPackagedFonts(platform::FontRegistry& fonts) {
    return fonts.addSystemFonts(std::string(ZLM_ASSETS_DIR) + "/fonts");
}

}
