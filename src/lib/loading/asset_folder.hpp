#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/loading/asset_fetcher.hpp"
#include "lib/loading/asset_format.hpp"
#include "lib/promise/promise.hpp"

namespace lib {

class AssetFolder;

// Settings of a folder; the caller's values replace these defaults, and its `formats` are
// added to the default table (an extension given twice takes the caller's format).
struct AssetFolderOptions {
    std::string url;              // base address put before every URI
    std::string name = "main";    // the download queue's label
    unsigned maxConnections = 5;  // transfers at once; the others wait in order
    std::uint32_t timeout = 0;    // milliseconds after which a load fails; 0: none
    bool autoLoad = true;         // a queued transfer starts once a connection is free
    bool retry = true;            // a transfer that fails is tried once more at the same address
    std::function<std::string(AssetFolder&, const std::string&)> formatUri;  // the name requested
    std::function<std::string(AssetFolder&, const std::string&)> formatUrl;  // the final address
    FormatTable formats;
    std::string suffix;  // put after every URI
    // The packaged folder only: its versions file, and the configured version of a URI.
    std::string localVersionUrl;
    std::function<std::uint32_t(AssetFolder&, const std::string&)> getVersion;
    // How transfers are made; none: AssetFetcher::standard().
    std::shared_ptr<AssetFetcher> fetcher;
};

// Turns a relative name (URI) into a promise of the decoded content. Folders form a chain:
// each may hand a load on to its fallback, which it owns. The game's chain is the packaged
// files, then the download cache, then the static asset server; the configuration and the
// friends' pictures have folders of their own. Runs on the loop's thread.
// This base class only holds the settings: its loading operations throw "Abstract".
class AssetFolder {
public:
    explicit AssetFolder(AssetFolderOptions options = {}, std::unique_ptr<AssetFolder> fallback = nullptr);
    virtual ~AssetFolder();
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    // `ext` picks the format; without it, the extension of the address requested.
    virtual Promise load(const std::string& uri, const std::optional<std::string>& ext = std::nullopt);
    virtual bool isLoading(const std::string& uri);
    virtual void cancel(const std::string& uri);
    // One load per distinct URI, gathered by PromiseGroup::when into a group keyed by URI.
    Promise loadAll(const std::vector<std::string>& uris);
    // Nothing here; the packaged folder reads its versions file.
    virtual void setVersions(const Json& versions);

    static std::string getExtension(const std::string& uri);

    AssetFolderOptions& options() { return m_options; }
    const std::string& url() const { return m_url; }
    void setUrl(std::string url) { m_url = std::move(url); }
    AssetFolder* fallback() const { return m_fallback.get(); }
    void setFallback(std::unique_ptr<AssetFolder> fallback) { m_fallback = std::move(fallback); }

protected:
    AssetFolderOptions m_options;

private:
    std::string m_url;
    std::unique_ptr<AssetFolder> m_fallback;
};

}
