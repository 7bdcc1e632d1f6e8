#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "lib/utils/json.hpp"

namespace lib {

// Names and paths of the asset folders: versioned file names, the download cache's file
// names, the packaged directory, and the checks that keep names coming from outside (the
// versions file, the configuration, addresses) from reaching anywhere but their folder.
class AssetNames {
public:
    // "config.json" + 9486 -> "config_9486.json"; "a.b.json" + 7 -> "a.b_7.json"; a name
    // without "." stays as it is.
    static std::string versioned(const std::string& uri, std::uint32_t version);

    // The text after the last "." of the part before the first "?"; a name without "."
    // gives that whole part.
    static std::string extension(const std::string& uri);

    // The cache's file name of a URI: each only at its first occurrence, "http://" and
    // "https://" removed, "%" removed, "?", "&" and "=" turned to "_".
    static std::string localFileName(const std::string& uri);

    // One path segment that may become a file name: [A-Za-z0-9_.-] only, not empty, at most
    // 200 characters, no "..".
    static bool isSafeName(std::string_view name);
    // "/"-separated segments, each a safe name (so no absolute path and no way up).
    static bool isSafePath(std::string_view path);
    // An address of the network rather than a file.
    static bool isUrl(std::string_view address);

    // A stable name for an outside address: 32 hex digits of two 64-bit FNV-1a hashes, then
    // the address's extension when it is a short safe one ("jpg").
    static std::string hashedName(const std::string& address);

    // Nested records walked, keys joined with "/", every other value kept under the joined
    // key. Stops (logged) past 16 levels.
    static Json flatten(const Json& versions);
    // A version number: a whole number from 0 to 2^32 - 1, or a text of digits; anything
    // else is 0 (no version).
    static std::uint32_t versionOf(const Json& value);
};

// The game's packaged, read-only files: the folder holding what the package calls
// "assets/" and "config/" (the repository's assets/ directory). It is "assets" under the
// working directory unless the start-up or a test sets another.
std::filesystem::path packagedDirectory();
// A setting of the current event loop; empty: back to the default.
void setPackagedDirectory(std::filesystem::path directory);
// A packaged name ("assets/data/levels.json", "config/config.json") as a file path; the
// package's leading "assets/" is the packaged directory itself. Nullopt for an unsafe name.
std::optional<std::filesystem::path> packagedPath(const std::string& name);

}
