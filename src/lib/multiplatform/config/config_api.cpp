#include "lib/multiplatform/config/config_api.hpp"

#include "lib/log/log.hpp"

namespace lib {

ConfigAPI::ConfigAPI(std::string prefix, std::string configUrl, std::string versionUrl,
                     std::optional<std::string> localConfigUrl)
    : m_prefix(std::move(prefix)),
      m_configUrl(std::move(configUrl)),
      m_versionUrl(std::move(versionUrl)),
      m_localConfigUrl(std::move(localConfigUrl)) {}

Promise ConfigAPI::load() {
    Log::use("ConfigAPI").error("load: ABSTRACT");
    return Promise::rejectedWith("abstract");
}

}  // namespace lib
