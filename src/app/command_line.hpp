#pragma once
// The desktop game's command line and environment: what to start, or what to print and with
// which exit status. Pure, so every usage is checked without starting the game.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct CommandLine {
    enum class Action { Run, Help, Version, Misuse };
    Action action = Action::Run;
    // The REST base of the game server (--rest, else ZLM_REST_URL); empty: offline.
    std::string restUrl;
    // The packaged folder given by --assets, else by ZLM_ASSETS_DIR.
    std::optional<std::filesystem::path> assets;
    // What was wrong, for Misuse.
    std::string problem;
};

// The environment variables the game reads.
inline constexpr const char* kRestUrlVariable = "ZLM_REST_URL";
inline constexpr const char* kAssetsVariable = "ZLM_ASSETS_DIR";

// `args` without the program name, with the values of the two variables (none: unset).
// An option on the command line wins over its variable; an empty variable counts as unset.
CommandLine parseCommandLine(const std::vector<std::string_view>& args, const std::optional<std::string>& restVariable,
                             const std::optional<std::string>& assetsVariable);

// The usage text, with the options and the environment variables.
std::string usage(std::string_view program);

// The status the process ends with for an action that does not start the game
// (help and version: 0, a misuse: 2).
int exitStatus(CommandLine::Action action);

// The packaged folder: the chosen one when given; else the installed one beside the program
// (`<program dir>/../share/zelmo-runner`) when it holds the game's configuration; else
// `buildTree` (the source tree's folder, for a game run from its build tree).
std::filesystem::path assetsFolder(const std::optional<std::filesystem::path>& chosen,
                                   const std::filesystem::path& programDir, const std::filesystem::path& buildTree);

}
