#pragma once
#include <functional>
#include <string_view>

namespace platform {

// Where the 2D layer reports bad input (a corrupt file, a missing glyph page). The platform
// cannot use the game's logger, so the game installs a hook at start-up; without one the
// lines go to stderr.
using DisplayLogHook = std::function<void(std::string_view component, std::string_view message)>;

// The hook is a setting of the current event loop.
void setDisplayLogHook(DisplayLogHook hook);
void displayLog(std::string_view component, std::string_view message);

}
