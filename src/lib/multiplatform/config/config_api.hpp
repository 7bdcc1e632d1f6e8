#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lib/loading/remote_folder.hpp"
#include "lib/multiplatform/external_base_api.hpp"
#include "lib/promise/promise.hpp"
#include "lib/utils/json.hpp"

namespace lib {

class Logger;

// The configuration member of the services hub: where the game's tunable files come from.
// It keeps the server's address, the versions file's name and the main file's path, and one
// remote folder whose name formatter puts a file's version into its name. This base is the
// platform without a configuration service: load() logs "load: ABSTRACT" and rejects with
// "abstract". The installed app's loader is ConfigAPIApp.
class ConfigAPI : public ExternalBaseAPI {
public:
    static constexpr std::size_t kMaxFileBytes = 2u << 20;

    // `localConfigUrl` may be absent. `fetcher`: how the folder transfers (none: the standard
    // one, over lib::Http and local files).
    ConfigAPI(std::string prefix = "config", std::string configUrl = {}, std::string versionUrl = "versions_light.json",
              std::optional<std::string> localConfigUrl = std::nullopt,
              std::shared_ptr<AssetFetcher> fetcher = nullptr);

    virtual Promise load();
    virtual bool loadFirst() const { return true; }

    // The version map: the flattened form of `versions`.
    void setVersions(const Json& versions);
    // "config.json" + 9486 -> "config_9486.json".
    static std::string formatUriWithVersion(const std::string& uri, std::uint32_t version);

    const std::string& prefix() const { return m_prefix; }
    const std::string& configUrl() const { return m_configUrl; }
    const std::string& versionUrl() const { return m_versionUrl; }
    const std::optional<std::string>& localConfigUrl() const { return m_localConfigUrl; }
    // File key -> version; null: plain names.
    const Json& versions() const { return m_versions; }
    RemoteFolder& folder() { return *m_folder; }

protected:
    // A file's name as the folder requests it: versioned when the map holds a version above 0
    // for it, else plain.
    std::string formatUri(const std::string& uri) const;
    Logger& log() const { return *m_log; }

    std::string m_prefix;
    std::string m_configUrl;
    std::string m_versionUrl;
    std::optional<std::string> m_localConfigUrl;
    std::unique_ptr<RemoteFolder> m_folder;
    // File key -> version for the versioned names; null means plain names.
    Json m_versions = nullptr;

private:
    Logger* m_log;
};

}
