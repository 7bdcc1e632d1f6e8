#pragma once
#include <optional>
#include <string>

#include "lib/multiplatform/external_base_api.hpp"
#include "lib/promise/promise.hpp"
#include "lib/utils/json.hpp"

namespace lib {

// The game's tunable values, loaded once per boot by the game shell. This base knows where
// the files are but has no way to fetch them: load() rejects "abstract". The installed app's
// variant (ConfigAPIApp) downloads, stores and falls back to the packaged copies.
class ConfigAPI : public ExternalBaseAPI {
public:
    // `configUrl` ends in "/"; `localConfigUrl` is the main file's path in the app's folders.
    ConfigAPI(std::string prefix = "config", std::string configUrl = {}, std::string versionUrl = "versions_light.json",
              std::optional<std::string> localConfigUrl = std::nullopt);

    // A group whose results are the loaded files by name without extension, or a rejection.
    virtual Promise load();

    const std::string& prefix() const { return m_prefix; }
    const std::string& configUrl() const { return m_configUrl; }
    const std::string& versionUrl() const { return m_versionUrl; }
    const std::optional<std::string>& localConfigUrl() const { return m_localConfigUrl; }

protected:
    std::string m_prefix;
    std::string m_configUrl;
    std::string m_versionUrl;
    std::optional<std::string> m_localConfigUrl;
    // File key -> version for the versioned names; null means plain names.
    Json m_versions = nullptr;
};

}  // namespace lib
