#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "lib/multiplatform/config/config_api.hpp"
#include "lib/promise/value_record.hpp"
#include "lib/utils/local_data.hpp"

namespace lib {

// The installed app's configuration loader, run once per boot by the game shell. It asks the
// configuration server's versions file which files changed, downloads only those (under
// versioned names), keeps copies in the storage's configuration folder, and falls back to
// those copies and at last to the packaged ones. The local store "config" remembers the build
// that owns the copies, the last pass's date and the versions file it brought.
//
//   load()
//     ├─ offline ─────────────────────────────────► stored copies (r off)
//     └─ online: read the local main file (its configUrl / versionUrl redirect this load)
//          └─ download road (r off)
//               versions file (3000 ms) ─ fails ──► stored copies (r)
//               each file (20000 ms): changed ─► server, versioned name; else local copy
//               all loaded ─► write copies, save the store, resolve
//               one failed ─────────────────────► stored copies (r)
//   stored copies (r off): the store's files from the local copy ─ fail ─► download (r on)
//                                                                      or, offline, packaged
//   stored copies (r on) = packaged files ─ fail ─► reject "config unvailable, retry later"
//
// Every downloaded or stored JSON file must be a record; an entry whose kind (number, text,
// record...) differs from the packaged copy's falls back to the packaged value with a log line.
// A "config" store that cannot be read never makes the build check delete the copies.
//
// Names from outside (the versions file's keys, `versionUrl`) become file names only when they
// are single plain names. Runs on the loop's thread; `isConnected` is asked at each decision.
class ConfigAPIApp : public ConfigAPI {
public:
    using NetworkCheck = std::function<bool()>;

    static constexpr const char* kUnavailable = "config unvailable, retry later";
    static constexpr const char* kStoreName = "config";
    // How long the versions request and each configuration download may take.
    struct Timeouts {
        std::uint32_t versionsMs = 3000;
        std::uint32_t downloadMs = 20000;
    };

    // The start-up passes the game's build, the hub's network state
    // ([&hub] { return hub.network->isConnected(); }), "config",
    // the configuration server's address (a setting, ending in "/"), "versions_light.json"
    // and "config/config.json". Runs the build check: copies and versions of another build
    // are wiped here.
    ConfigAPIApp(std::string build, NetworkCheck isConnected, std::string prefix, std::string configUrl,
                 std::string versionUrl, std::optional<std::string> localConfigUrl,
                 std::shared_ptr<AssetFetcher> fetcher = nullptr);
    ~ConfigAPIApp() override;

    // Resolves with a PromiseGroup whose results are the files by name without extension
    // ("config", "skins"), plus "versions" (the whole versions file) on the download and
    // stored-copy roads; rejects with kUnavailable when even the packaged files fail.
    Promise load() override;
    bool loadFirst() const override { return false; }
    // Shorter waits for tests that talk to a real socket.
    void setTimeouts(Timeouts timeouts) { m_timeouts = timeouts; }

    const std::filesystem::path& storageFolder() const { return m_storageFolder; }
    const std::filesystem::path& packagedFolder() const { return m_packagedFolder; }

private:
    struct Pass;

    bool connected() const { return m_isConnected && m_isConnected(); }
    void buildCheck();
    void readMainFile(Deferred out);
    void downloadRoad(bool retry, Deferred out);
    void downloadFiles(const Json& versionsFile, bool retry, Deferred out);
    void finishDownload(const std::shared_ptr<Pass>& pass, const Value& groupValue, Deferred out);
    void storedCopyRoad(bool retry, Deferred out);
    void packagedRoad(Deferred out);
    // The version of a file that a local read would give, 0 when unknown or missing.
    std::uint32_t localVersion(const std::string& key) const;
    Json readPackagedVersions() const;
    Promise loadLocal(const std::string& file);
    std::function<void()> guard(std::function<void()> step) const;
    // A downloaded or stored file as the game may use it: a JSON file that is not a record is
    // refused (nothing), and entries of another kind than the packaged copy's are replaced by
    // the packaged values, each with a log line.
    std::optional<Value> accept(const std::string& key, const Value& value) const;

    Logger* m_appLog;
    std::string m_build;
    NetworkCheck m_isConnected;
    std::string m_mainFile;                 // "config.json"
    std::filesystem::path m_storageFolder;  // empty when the configured path is refused
    std::filesystem::path m_packagedFolder;
    std::filesystem::path m_parent;  // the local source in use
    LocalData m_shared;
    bool m_forceOverride = false;
    Timeouts m_timeouts;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
