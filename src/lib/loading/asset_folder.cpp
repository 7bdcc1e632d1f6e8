/*
 * Holds a folder's settings and the parts of loading that need no transfer. loadAll builds on the
 * virtual load, so a derived class that overrides load can use it as it stands.
 */
#include "lib/loading/asset_folder.hpp"

#include <stdexcept>

#include "lib/loading/asset_names.hpp"
#include "lib/promise/promise_group.hpp"
#include "lib/promise/value_record.hpp"

namespace lib {

AssetFolder::AssetFolder(AssetFolderOptions options, std::unique_ptr<AssetFolder> fallback)
    : m_options(std::move(options)), m_url(m_options.url), m_fallback(std::move(fallback)) {
    FormatTable formats = defaultFormats();
    // Overwriting the defaults one by one means a caller's "png" entry replaces that format and
    // leaves the others.
    for (auto& [ext, format] : m_options.formats) formats[ext] = format;
    m_options.formats = std::move(formats);
}

AssetFolder::~AssetFolder() = default;

Promise AssetFolder::load(const std::string&, const std::optional<std::string>&) { throw std::logic_error("Abstract"); }

bool AssetFolder::isLoading(const std::string&) { throw std::logic_error("Abstract"); }

void AssetFolder::cancel(const std::string&) { throw std::logic_error("Abstract"); }

Promise AssetFolder::loadAll(const std::vector<std::string>& uris) {
    ValueRecord loads;
    for (const auto& uri : uris) {
        // A repeated URI is skipped before load is called: {a, b, a} starts two loads.
        if (!loads.has(uri)) loads.set(uri, Value(load(uri)));
    }
    return PromiseGroup::when(loads);
}

void AssetFolder::setVersions(const Json&) {}

std::string AssetFolder::getExtension(const std::string& uri) { return AssetNames::extension(uri); }

}
