#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "lib/utils/json.hpp"
#include "platform/runtime/json_reader.hpp"

namespace lib {

// A named local store: the small persistent state of one service ("config", "payments",
// "AdsAPI"...), kept as one JSON file per name in the app's storage directory. The owner reads
// and changes `data` in place and calls save(); the file is written on the storage writer's
// thread, in one step, so a save never holds up a frame and a crash at any moment leaves the
// previous good copy. A store opened while a save of it is still on its way reads that save.
//
// A file that cannot be read is never written over: it is kept aside under a dated name
// ("payments.json.unreadable-20261228T031500"), logged at error level (so the shell's error
// report carries it), and the store starts empty.
//
// Two stores of one name each have their own `data`; each save replaces the whole file, so the
// last save wins. Failures are logged on the "LocalData" logger and reported to the caller; a
// store never throws.
//
// Records are kept as their JSON form: the owner writes them with JSONUtils::toJSON (or
// toJSONEveryProperty, for a record such as the friend record that must come back with every
// field) and reads them back with JSONUtils::fromJSON.
class LocalData {
public:
    // Runs on the loop: "" once the save is on the disk, else what went wrong.
    using Done = std::function<void(const std::string& error)>;

    // Opens the store `name`. A name that cannot be a file name (see isValidName): logged, and
    // `data` starts empty. A file that cannot be read, does not hold a JSON object or holds
    // what save() would refuse to write (past kLimits): kept aside, logged, `data` empty.
    explicit LocalData(std::string name);

    // What a store may hold: the same bounds on reading and on writing, so a file that loads
    // can always be saved again, and what is saved can always be read back.
    static constexpr platform::JsonLimits kLimits{.maxBytes = 8u << 20,
                                                  .maxDepth = 64,
                                                  .maxObjectMembers = 20000,
                                                  .maxArrayItems = 200000,
                                                  .maxStringBytes = 4u << 20};
    // The mark in the name of a file kept aside.
    static constexpr const char* kUnreadableMark = ".unreadable-";

    const std::string& name() const { return m_name; }
    // True when a stored file was there but could not be read or was refused: `data` is then
    // empty. The file was kept aside (keptAside() names it), or, when even that failed, stays
    // where it is and save() refuses to replace it.
    bool loadFailed() const { return m_loadFailed; }
    const std::filesystem::path& keptAside() const { return m_keptAside; }

    // For an owner that finds the stored content unusable (entries of the wrong kind): the
    // file is kept aside as an unreadable one is, and `data` starts empty. False when the file
    // could not be moved (save() then refuses to replace it).
    bool setAside(const std::string& why);

    // Queues `data` (a JSON object within kLimits) as the store's whole content. False, logged
    // and `done` not called, when it is refused: nothing is written and the file keeps what it
    // had. Else `done` (when given) runs on the loop once the write is durable, or failed
    // (logged too); on failure the previous file stays whole.
    [[nodiscard]] bool save(Done done = {});
    // Empties `data` and removes the store's file after the saves queued before. `done` as
    // for save().
    bool clear(Done done = {});

    // Store names come from the server's configuration: only [A-Za-z0-9_.-], at most 200
    // characters, and no "..", become file names.
    static bool isValidName(std::string_view name);
    // The file of a store, in the current storage directory.
    static std::filesystem::path pathFor(const std::string& name);

    // The working copy.
    Json data = Json::object();

private:
    void load();
    void refuseLoaded(const std::string& why);
    // pathFor(name()), made again only when the storage directory has changed.
    const std::filesystem::path& filePath();

    std::string m_name;
    bool m_validName;
    bool m_loadFailed = false;
    // Set when the unreadable file could not be moved aside: it must not be written over.
    bool m_fileBlocked = false;
    std::filesystem::path m_keptAside;
    // The size of the last text saved: the next one is written into that much room at once.
    std::size_t m_lastSaveBytes = 0;
    std::filesystem::path m_path;
    std::filesystem::path m_pathDirectory;  // the storage directory m_path was made in
};

}
