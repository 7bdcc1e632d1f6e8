/*
 * Serves assets from packaged files, or hands the load to the fallback when the package is older
 * than the configuration asks for. setVersions fills m_packaged with flattened names and their
 * versions; load compares an entry there with getVersion's answer. While that map is empty a
 * packaged version counts as 0, so only URIs wanted at version 0 are read from the package.
 */
#include "lib/loading/local_folder.hpp"

#include <stdexcept>

#include "lib/loading/asset_format.hpp"
#include "lib/loading/asset_names.hpp"
#include "lib/log/log.hpp"
#include "platform/runtime/storage.hpp"

namespace lib {

namespace {
// The packaged versions file is ours, yet it is read with the same bounds as any JSON.
constexpr std::size_t kMaxVersionsBytes = 1u << 20;
}

LocalFolder::LocalFolder(AssetFolderOptions options, std::unique_ptr<AssetFolder> fallback)
    : RemoteFolder("LocalFolder", std::move(options), std::move(fallback)) {}

// The base class builds the name first and packagedPath turns the result into a file path; the
// empty string is the refusal that load tests for.
std::string LocalFolder::finalAddress(const std::string& uri) {
    auto path = packagedPath(RemoteFolder::finalAddress(uri));
    return path ? path->string() : std::string();
}

// The map is emptied first, so after any early exit no old entry is left to count as packaged.
void LocalFolder::setVersions(const Json&) {
    m_packaged = Json::object();
    if (m_options.localVersionUrl.empty()) {
        log().debug("setVersions: null");
        return;
    }
    auto path = packagedPath(m_options.localVersionUrl);
    platform::FileRead read = path ? platform::readFile(*path) : platform::FileRead{};
    // An absent file throws, while one that is there but can't be parsed is only logged below.
    if (!read.found) throw std::runtime_error(m_options.localVersionUrl + " is missing");
    log().debug("setVersions:", read.bytes.size() <= kMaxVersionsBytes ? read.bytes : std::string("(too large)"));
    AssetFormat::Decoded parsed = AssetFormatJSON(kMaxVersionsBytes).process(read.bytes);
    if (!read.error.empty() || !parsed.content.isJson() || !parsed.content.json().is_object()) {
        // Nothing counts as packaged then: whatever the configuration versions comes from
        // the cache or the server, which is safe.
        log().error("setVersions: unreadable", m_options.localVersionUrl, read.error, parsed.error);
        return;
    }
    const Json flat = AssetNames::flatten(parsed.content.json());
    for (const auto& [name, version] : flat.items()) {
        if (AssetNames::isSafePath(name)) {
            m_packaged[name] = version;
        } else {
            log().warn("setVersions: name refused", name);
        }
    }
}

Promise LocalFolder::load(const std::string& uri, const std::optional<std::string>& ext) {
    const std::string address = finalAddress(uri);
    if (address.empty()) {
        log().error("load: name refused", uri);
        return Promise::rejectedWith(Value("content_null"));
    }
    const std::uint32_t wanted = m_options.getVersion ? m_options.getVersion(*this, uri) : 0;
    // The lookup uses the plain URI, not the name made by formatUri: "data/levels.json" is sought
    // as "assets/data/levels.json".
    const auto entry = m_packaged.find("assets/" + uri);
    const std::uint32_t packaged = entry == m_packaged.end() ? 0 : AssetNames::versionOf(*entry);
    // Packaged 9 against wanted 9 reads the package, 7 against 9 goes to the fallback, and 0
    // against 0 (no version on either side) reads the package.
    if (packaged >= wanted) {
        log().debug("load url:", address, "exists");
        return RemoteFolder::load(uri, ext);
    }
    if (fallback()) {
        log().debug("load url:", address, "fallback");
        return fallback()->load(uri, ext);
    }
    log().debug("load url:", address, "failed");
    return Promise::rejectedWith(Value("content_null"));
}

}
