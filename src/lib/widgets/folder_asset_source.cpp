/*
 * Resolves a texture path to a name, loads that from the folder chain and passes on a copy of the
 * bytes; no folder and empty content both reject with "content_null".
 */
#include "lib/widgets/folder_asset_source.hpp"

#include "lib/loading/asset_folder.hpp"
#include "lib/loading/asset_format.hpp"
#include "platform/display/texture.hpp"

namespace lib {

Promise FolderAssetSource::readBytes(const std::string& path) {
    if (!m_folder) return Promise::rejectedWith(Value("content_null"));
    const std::string name = platform::resolveTexturePath(path);
    // The continuation captures nothing, so it does not need this object to outlive the load.
    return m_folder->load(name, std::string("default")).then([](const Value& content) -> Value {
        std::string_view bytes = AssetFormat::bytesOf(content);
        if (bytes.empty()) return Promise::rejectedWith(Value("content_null"));
        return AssetSource::bytesValue(Bytes(bytes.begin(), bytes.end()));
    });
}

}
