#pragma once
#include "lib/loading/remote_folder.hpp"

namespace lib {

// The packaged, read-only files (under packagedDirectory()), head of the game's chain. A URI
// is read from the package when its packaged version (the packaged versions file's entry
// "assets/" + URI, 0 when absent) is at least the configured one (`getVersion`); else the
// load goes to the fallback (the download cache). Before setVersions, and without configured
// versions, everything comes from the package. Logs under "LocalFolder".
class LocalFolder : public RemoteFolder {
public:
    explicit LocalFolder(AssetFolderOptions options = {}, std::unique_ptr<AssetFolder> fallback = nullptr);

    Promise load(const std::string& uri, const std::optional<std::string>& ext = std::nullopt) override;
    // Reads the packaged versions file again; `versions` (the configured ones) are reached
    // through `getVersion`. Throws "<path> is missing" when the packaged file is absent.
    void setVersions(const Json& versions) override;

    // Flattened names ("assets/data/levels.json") to versions.
    const Json& packagedVersions() const { return m_packaged; }

protected:
    // The packaged file's path; "" for a name that may not become a path.
    std::string finalAddress(const std::string& uri) override;

private:
    Json m_packaged = Json::object();
};

}
