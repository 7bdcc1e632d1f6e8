/*
 * Turns a URI into an address, fetches it through the download queue and settles a promise with
 * the decoded content. m_pending holds one entry per address from loadAddress until completed,
 * failed or cancel takes it out; a time-out ends through failed. Each of them removes the entry
 * and stops its timer before it settles the promise, so whoever reacts to the result can load the
 * same address again. Queue callbacks and timers carry the address and look the entry up by it.
 */
#include "lib/loading/remote_folder.hpp"

#include <utility>

#include "lib/log/log.hpp"
#include "platform/runtime/http_form.hpp"

namespace lib {

namespace {

constexpr const char* kContentNull = "content_null";

std::string shown(const std::string& address) { return platform::redactUrl(address); }

// A failure record is shown by its "text" field, any other value as a whole.
std::string failureText(const Value& failure) {
    if (failure.isJson() && failure.json().is_object()) return AssetFetcher::failureField(failure, "text");
    return failure.toString();
}

}

RemoteFolder::RemoteFolder(AssetFolderOptions options, std::unique_ptr<AssetFolder> fallback)
    : RemoteFolder("RemoteFolder", std::move(options), std::move(fallback)) {}

// The members read m_options because the options parameter has already been moved from by then.
RemoteFolder::RemoteFolder(const char* loggerName, AssetFolderOptions options, std::unique_ptr<AssetFolder> fallback)
    : AssetFolder(std::move(options), std::move(fallback)),
      m_log(&Log::use(loggerName)),
      m_timeout(m_options.timeout),
      m_queue(std::make_unique<DownloadQueue>(m_options.name, m_options.maxConnections, m_options.autoLoad,
                                              m_options.fetcher)) {}

// The transfers end after this body, when m_queue is destroyed: its destructor cancels them
// without calling their callbacks.
RemoteFolder::~RemoteFolder() {
    // Nobody is left waiting for ever: what is pending ends as a cancel would end it.
    auto pending = std::move(m_pending);
    for (auto& [address, p] : pending) {
        stopTimer(p);
        p.deferred.reject(Value("cancelled"));
    }
}

// formatUri sees the bare URI and formatUrl the complete address: with url "a/" and suffix "?x",
// "b.json" reaches formatUrl as "a/b.json?x".
std::string RemoteFolder::finalAddress(const std::string& uri) {
    std::string name = m_options.formatUri ? m_options.formatUri(*this, uri) : uri;
    std::string address = url() + name + m_options.suffix;
    return m_options.formatUrl ? m_options.formatUrl(*this, address) : address;
}

Promise RemoteFolder::load(const std::string& uri, const std::optional<std::string>& ext) {
    return loadAddress(finalAddress(uri), ext);
}

// A null entry in the formats counts as absent. The search goes from the wanted extension to
// "default" and at last to a plain AssetFormat; chosenExt tells the caller which key was used, for
// its log lines.
std::shared_ptr<const AssetFormat> RemoteFolder::formatFor(const std::string& address,
                                                           const std::optional<std::string>& ext,
                                                           std::string& chosenExt) const {
    chosenExt = ext ? *ext : getExtension(address);
    auto it = m_options.formats.find(chosenExt);
    if (it == m_options.formats.end() || !it->second) {
        chosenExt = "default";
        it = m_options.formats.find("default");
    }
    return it != m_options.formats.end() && it->second ? it->second : std::make_shared<AssetFormat>();
}

Promise RemoteFolder::loadAddress(const std::string& address, const std::optional<std::string>& ext) {
    log().debug("load:", shown(address));
    if (auto it = m_pending.find(address); it != m_pending.end()) return it->second.deferred.promise();

    Pending& pending = m_pending[address];
    pending.format = formatFor(address, ext, pending.ext);
    Promise promise = pending.deferred.promise();
    const std::uint32_t timeoutMs = m_timeout;
    // This timer starts when the transfer is queued, so waiting for a free connection uses it up:
    // with 30000 ms, 20000 spent waiting leave 10000 for the fetch. A retry doesn't restart it. 0
    // means no timer.
    if (timeoutMs > 0) {
        pending.timer = platform::EventLoop::current().setTimeout(timeoutMs, [this, address] { timedOut(address); });
    }
    // The alternate address is the same address, so `retry` means one more try at the same place;
    // an empty one turns the retry off.
    pending.transfer = m_queue->append(address, m_options.retry ? address : std::string(), timeoutMs,
                                       [this, address](bool ok, const Value& outcome) {
                                           ok ? completed(address, outcome) : failed(address, outcome);
                                       });
    return promise;
}

bool RemoteFolder::isLoading(const std::string& uri) { return m_pending.count(finalAddress(uri)) > 0; }

// The address is worked out anew here and in isLoading. The entry is found only if the url, the
// suffix and the format hooks still give what they gave at load time.
void RemoteFolder::cancel(const std::string& uri) {
    const std::string address = finalAddress(uri);
    log().debug("cancel:", shown(address));
    auto it = m_pending.find(address);
    if (it == m_pending.end()) return;
    Pending pending = std::move(it->second);
    m_pending.erase(it);
    stopTimer(pending);
    // Once removed, the queue never calls back for this transfer, so completed and failed don't
    // meet an address without an entry.
    m_queue->remove(pending.transfer);
    pending.deferred.reject(Value("cancelled"));
}

void RemoteFolder::completed(const std::string& address, const Value& bytes) {
    auto it = m_pending.find(address);
    if (it == m_pending.end()) {
        log().error("onChildComplete: no deferred for ", shown(address));
        return;
    }
    Pending pending = std::move(it->second);
    m_pending.erase(it);
    stopTimer(pending);
    AssetFormat::Decoded decoded = pending.format->process(AssetFormat::bytesOf(bytes));
    // An error alone doesn't fail the load: content that is set is still delivered, and only unset
    // content rejects.
    if (!decoded.error.empty()) {
        log().error("getLoaderContent: error processing content", shown(address), pending.ext, decoded.error);
    }
    if (!decoded.content.isSet()) {
        log().error("onChildComplete: content is null", shown(address));
        pending.deferred.reject(Value(kContentNull));
        return;
    }
    pending.deferred.resolve(std::move(decoded.content));
}

void RemoteFolder::failed(const std::string& address, const Value& failure) {
    auto it = m_pending.find(address);
    if (it == m_pending.end()) {
        log().error("onChildFail: no deferred for ", shown(address));
        return;
    }
    Pending pending = std::move(it->second);
    m_pending.erase(it);
    stopTimer(pending);
    log().warn("onChildFail:", shown(address), failureText(failure));
    pending.deferred.reject(failure);
}

void RemoteFolder::timedOut(const std::string& address) {
    auto it = m_pending.find(address);
    if (it == m_pending.end()) {
        log().error("timedOut: failed to dispatch", shown(address));
        return;
    }
    // The timer has already fired, so its id is cleared here and stopTimer, called from failed,
    // has nothing left to stop.
    it->second.timer = 0;
    log().info("timedOut:", shown(address));
    m_queue->remove(it->second.transfer);
    // The queue's callback won't run after the remove, so the failure is reported by hand, in the
    // same record form the fetcher uses.
    failed(address, Value(AssetFetcher::failure("timeout", "timeout")));
}

void RemoteFolder::stopTimer(Pending& pending) {
    if (pending.timer) platform::EventLoop::current().clearTimeout(pending.timer);
    pending.timer = 0;
}

}
