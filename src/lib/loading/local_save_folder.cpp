/*
 * Keeps downloaded assets as files and serves later loads from them. load turns a URI into a name
 * and then a path; a file that exists is read through loadAddress, and a missing or failing one
 * goes to fetchAndStore, which gets the bytes from the fallback, decodes them, writes them and
 * returns the content. The base class tracks just the reads of cached files, so isLoading and
 * cancel also ask the fallback, under the formatted name that fetchAndStore uses there.
 */
#include "lib/loading/local_save_folder.hpp"

#include "lib/loading/asset_names.hpp"
#include "lib/log/log.hpp"
#include "platform/runtime/storage.hpp"

namespace lib {

namespace {

constexpr const char* kContentNull = "content_null";

// Tells a cancel from a real failure, so that cancelling a read doesn't set off a new download.
bool isCancel(const Value& reason) { return reason.isString() && reason.str() == "cancelled"; }

}

LocalSaveFolder::LocalSaveFolder(AssetFolderOptions options, std::unique_ptr<AssetFolder> fallback)
    : RemoteFolder("LocalSaveFolder", std::move(options), std::move(fallback)) {
    // Trailing slashes would leave an empty last segment, which isSafePath refuses: "assets/"
    // becomes "assets". An empty url puts the files directly into the storage directory.
    std::string sub = m_options.url;
    while (!sub.empty() && sub.back() == '/') sub.pop_back();
    m_directory = platform::storageDirectory();
    if (AssetNames::isSafePath(sub)) {
        m_directory /= sub;
    } else if (!sub.empty()) {
        log().error("cache folder name refused", m_options.url);
        // With an empty directory pathOf gives an empty path for every name, so each load is
        // refused.
        m_directory.clear();
    }
    // Files are read by their full local address.
    setUrl("");
}

std::filesystem::path LocalSaveFolder::pathOf(const std::string& name) const {
    if (m_directory.empty()) return {};
    if (AssetNames::isUrl(name)) return m_directory / AssetNames::hashedName(name);
    const std::string local = AssetNames::localFileName(name);
    if (AssetNames::isSafePath(local)) return m_directory / local;
    // Only names that could leave the folder are refused. Another unsafe one, such as "my pic.png"
    // with its space, falls through to the hashed name.
    if (local.find("..") != std::string::npos || local.starts_with("/") || local.find('\\') != std::string::npos) {
        return {};
    }
    return m_directory / AssetNames::hashedName(name);
}

std::filesystem::path LocalSaveFolder::cachePath(const std::string& uri) {
    return pathOf(m_options.formatUri ? m_options.formatUri(*this, uri) : uri);
}

// Gives the same string that load passes to loadAddress, which is how the base isLoading and
// cancel find a running read.
std::string LocalSaveFolder::finalAddress(const std::string& uri) { return cachePath(uri).string(); }

bool LocalSaveFolder::isLoading(const std::string& uri) {
    if (RemoteFolder::isLoading(uri)) return true;
    return fallback() && fallback()->isLoading(m_options.formatUri ? m_options.formatUri(*this, uri) : uri);
}

void LocalSaveFolder::cancel(const std::string& uri) {
    RemoteFolder::cancel(uri);
    if (fallback()) fallback()->cancel(m_options.formatUri ? m_options.formatUri(*this, uri) : uri);
}

Promise LocalSaveFolder::load(const std::string& uri, const std::optional<std::string>& ext) {
    const std::string name = m_options.formatUri ? m_options.formatUri(*this, uri) : uri;
    const std::filesystem::path path = pathOf(name);
    if (path.empty()) {
        log().error("load: name refused", uri);
        return Promise::rejectedWith(Value(kContentNull));
    }
    std::error_code ec;
    // The error_code overload doesn't throw; a path that can't be examined counts as a missing
    // file.
    if (std::filesystem::is_regular_file(path, ec)) {
        log().debug("load url", uri, "on storage");
        return loadAddress(path.string(), ext).then(Handler(), [this, uri, name, path, ext](const Value& reason) {
            if (isCancel(reason)) return Promise::rejectedWith(reason);
            log().warn("failed, redownload", uri);
            if (!fallback()) return Promise::rejectedWith(Value(kContentNull));
            // After a failed read, a failed download is reported as "content_null". On the direct
            // path at the end of load the fallback's own rejection reaches the caller unchanged.
            return fetchAndStore(uri, name, path, ext).otherwise([this, uri](const Value& again) {
                if (isCancel(again)) return Promise::rejectedWith(again);
                log().error("redownload url", uri, "failed");
                return Promise::rejectedWith(Value(kContentNull));
            });
        });
    }
    if (!fallback()) {
        log().debug("load url", uri, "failed");
        return Promise::rejectedWith(Value(kContentNull));
    }
    return fetchAndStore(uri, name, path, ext);
}

Promise LocalSaveFolder::fetchAndStore(const std::string& uri, const std::string& name,
                                       const std::filesystem::path& path, const std::optional<std::string>& ext) {
    // The fallback is asked for the "default" format, whatever the caller wanted, because the
    // bytes are needed for the file; the caller's format is applied here.
    return fallback()->load(name, std::string("default")).then([this, uri, path, ext](const Value& bytes) -> Value {
        // Decoded before it is stored, so a broken download never takes a place in the cache.
        std::string chosenExt;
        auto format = formatFor(path.string(), ext, chosenExt);
        AssetFormat::Decoded decoded = format->process(AssetFormat::bytesOf(bytes));
        if (!decoded.content.isSet()) {
            log().error("getLoaderContent: error processing content", uri, chosenExt, decoded.error);
            return Promise::rejectedWith(Value(kContentNull));
        }
        // The downloaded bytes are stored, not the decoded content, so a later load decodes the
        // file just as this one did.
        const std::string error = platform::writeFileAtomically(path, AssetFormat::bytesOf(bytes));
        if (!error.empty()) {
            // The content is good: the game uses it now and fetches it again next time.
            log().error("store failed", uri, error);
        }
        return decoded.content;
    });
}

}
