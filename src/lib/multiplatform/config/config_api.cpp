/*
 * Sets up the remote folder through which configuration files are requested and maps file names to
 * versioned names. The folder calls back into formatUri(), which reads the current version map, so
 * setVersions() must run before the loads it should affect.
 */
#include "lib/multiplatform/config/config_api.hpp"

#include "lib/loading/asset_format.hpp"
#include "lib/loading/asset_names.hpp"
#include "lib/log/log.hpp"

namespace lib {

ConfigAPI::ConfigAPI(std::string prefix, std::string configUrl, std::string versionUrl,
                     std::optional<std::string> localConfigUrl, std::shared_ptr<AssetFetcher> fetcher)
    : m_prefix(std::move(prefix)),
      m_configUrl(std::move(configUrl)),
      m_versionUrl(std::move(versionUrl)),
      m_localConfigUrl(std::move(localConfigUrl)),
      m_log(&Log::use("ConfigAPI")) {
    AssetFolderOptions options;
    options.name = "config";
    options.fetcher = std::move(fetcher);
    // The formatter captures this object, which owns the folder, and looks the version up when
    // called. A map set later therefore needs no new folder.
    options.formatUri = [this](AssetFolder&, const std::string& uri) { return formatUri(uri); };
    // Configuration files are a few kilobytes: a reply far past that is no configuration.
    options.formats["json"] = std::make_shared<AssetFormatJSON>(kMaxFileBytes);
    m_folder = std::make_unique<RemoteFolder>(std::move(options));
}

Promise ConfigAPI::load() {
    log().error("load: ABSTRACT");
    return Promise::rejectedWith(Value("abstract"));
}

void ConfigAPI::setVersions(const Json& versions) { m_versions = AssetNames::flatten(versions); }

std::string ConfigAPI::formatUriWithVersion(const std::string& uri, std::uint32_t version) {
    return AssetNames::versioned(uri, version);
}

// A missing map, an unlisted file and version 0 all give the plain name. With "config.json" at
// 9486 the result is "config_9486.json".
std::string ConfigAPI::formatUri(const std::string& uri) const {
    if (!m_versions.is_object()) return uri;
    auto it = m_versions.find(uri);
    if (it == m_versions.end()) return uri;
    const std::uint32_t version = AssetNames::versionOf(*it);
    return version > 0 ? formatUriWithVersion(uri, version) : uri;
}

}
