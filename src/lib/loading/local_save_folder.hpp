#pragma once
#include <filesystem>

#include "lib/loading/remote_folder.hpp"

namespace lib {

// The download cache in the storage directory (options.url names its folder there:
// "assets/" for the game's assets, "facebook/" for friends' pictures). A URI, renamed by
// `formatUri` (so each version is its own file), is read from its cached file; a file that is
// missing is fetched from the fallback as bytes, checked by decoding, stored, and handed on;
// a cached file that no longer decodes is fetched again and replaced. Cached files are never
// deleted: a new version is a new file beside the old one. Logs under "LocalSaveFolder".
//
// File names: the game's own names keep their form ("data/levels_8144.json") when every
// segment is [A-Za-z0-9_.-] with no ".."; an outside address (http, https) and any other
// name are stored under a hash of the address, and a name that climbs out ("..") is refused.
class LocalSaveFolder : public RemoteFolder {
public:
    explicit LocalSaveFolder(AssetFolderOptions options = {}, std::unique_ptr<AssetFolder> fallback = nullptr);

    Promise load(const std::string& uri, const std::optional<std::string>& ext = std::nullopt) override;
    // Also reach the download in the fallback that fills the cache.
    bool isLoading(const std::string& uri) override;
    void cancel(const std::string& uri) override;

    // The cache's file for a URI (after formatUri); empty when the name is refused.
    std::filesystem::path cachePath(const std::string& uri);
    const std::filesystem::path& directory() const { return m_directory; }

protected:
    std::string finalAddress(const std::string& uri) override;

private:
    Promise fetchAndStore(const std::string& uri, const std::string& name, const std::filesystem::path& path,
                          const std::optional<std::string>& ext);
    std::filesystem::path pathOf(const std::string& name) const;

    std::filesystem::path m_directory;
};

}
