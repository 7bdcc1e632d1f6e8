#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "lib/utils/json.hpp"
#include "platform/runtime/json_reader.hpp"

namespace lib {

// A named local store: the small persistent state of one service ("config", "payments",
// "AdsAPI"...), kept as one JSON file per name in the app's storage directory. The owner reads
// and changes `data` in place and calls save(); nothing is written before that, so a file that
// could not be read is never replaced until the owner saves.
//
// Two stores of one name each have their own `data`; each save replaces the whole file, so the
// last save wins. Failures are logged on the "LocalData" logger and reported by the result;
// a store never throws.
//
// Records are kept as their JSON form: the owner writes them with JSONUtils::toJSON (or
// toJSONEveryProperty, for a record such as the friend record that must come back with every
// field) and reads them back with JSONUtils::fromJSON.
class LocalData {
public:
    // Opens the store `name`. A name that cannot be a file name (see isValidName), a file that
    // cannot be read, does not hold a JSON object or holds what save() would refuse to write
    // (past kLimits): logged, and `data` starts empty.
    explicit LocalData(std::string name);

    // What a store may hold: the same bounds on reading and on writing, so a file that loads
    // can always be saved again.
    static constexpr platform::JsonLimits kLimits{.maxBytes = 8u << 20,
                                                  .maxDepth = 64,
                                                  .maxObjectMembers = 20000,
                                                  .maxArrayItems = 200000,
                                                  .maxStringBytes = 4u << 20};

    const std::string& name() const { return m_name; }
    // True when a stored file was there but could not be read or was refused: `data` is then
    // empty though the file still holds something, and the file stays as it is until a save.
    bool loadFailed() const { return m_loadFailed; }

    // Writes `data` (a JSON object within kLimits) as the store's whole content, replacing the
    // file in one step: on failure the previous file stays whole. False when it could not be
    // written.
    [[nodiscard]] bool save();
    // Empties `data` and removes the store's file. False when the file could not be removed.
    [[nodiscard]] bool clear();

    // Store names come from the server's configuration: only [A-Za-z0-9_.-], at most 200
    // characters, and no "..", become file names.
    static bool isValidName(std::string_view name);
    // The file of a store, in the current storage directory.
    static std::filesystem::path pathFor(const std::string& name);

    // The working copy.
    Json data = Json::object();

private:
    void load();

    std::string m_name;
    bool m_validName;
    bool m_loadFailed = false;
};

}  // namespace lib
