#pragma once
#include <memory>

#include "lib/widgets/asset_source.hpp"

namespace lib {

class AssetFolder;

// The asset cache's files read through the game's asset folder chain (packaged folder,
// download cache, static asset server with versioned names), so a newer or downloaded file
// reaches the screens. Every file is asked of the chain as raw bytes; the cache decodes it.
// A ".atf" name reads the stand-in file this build packages in its place. The chain is
// shared with the asset manager that made it.
class FolderAssetSource final : public AssetSource {
public:
    explicit FolderAssetSource(std::shared_ptr<AssetFolder> folder) : m_folder(std::move(folder)) {}
    Promise readBytes(const std::string& path) override;

    const std::shared_ptr<AssetFolder>& folder() const { return m_folder; }

private:
    std::shared_ptr<AssetFolder> m_folder;
};

}
