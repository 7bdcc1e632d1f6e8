#pragma once
#include <map>
#include <memory>

#include "lib/loading/asset_folder.hpp"
#include "lib/loading/download_queue.hpp"
#include "platform/runtime/event_loop.hpp"

namespace lib {

class Logger;

// A folder over addresses: the static asset server, the configuration server, and (for the
// folders built on it) local files. Every caller of one address shares one transfer, one
// result and the format the first caller chose; a settled address leaves no trace, so the
// next load of it makes a new transfer (the asset manager keeps results, not the folder).
//   load(uri) -> finalAddress(uri): formatUri, url + uri + suffix, formatUrl
//             -> pending?  share it
//             -> queue a transfer (+ a timer when the time-out is set)
//   transfer done -> format.process -> resolve, or "content_null"
//   transfer failed / timer -> reject with the failure record ("timeout" for the timer)
//   cancel(uri) -> reject "cancelled", drop the transfer
// Logs under "RemoteFolder" (or the name of the class built on it).
class RemoteFolder : public AssetFolder {
public:
    explicit RemoteFolder(AssetFolderOptions options = {}, std::unique_ptr<AssetFolder> fallback = nullptr);
    ~RemoteFolder() override;

    Promise load(const std::string& uri, const std::optional<std::string>& ext = std::nullopt) override;
    bool isLoading(const std::string& uri) override;
    void cancel(const std::string& uri) override;

    // Milliseconds; a change applies to later loads.
    std::uint32_t timeout() const { return m_timeout; }
    void setTimeout(std::uint32_t timeoutMs) { m_timeout = timeoutMs; }

protected:
    RemoteFolder(const char* loggerName, AssetFolderOptions options, std::unique_ptr<AssetFolder> fallback);

    virtual std::string finalAddress(const std::string& uri);
    // Loads an address as it is, with no naming applied.
    Promise loadAddress(const std::string& address, const std::optional<std::string>& ext);
    // The format of `ext`, or of the address's extension, or else the default one.
    std::shared_ptr<const AssetFormat> formatFor(const std::string& address, const std::optional<std::string>& ext,
                                                 std::string& chosenExt) const;
    Logger& log() const { return *m_log; }

private:
    struct Pending {
        Deferred deferred;
        std::shared_ptr<const AssetFormat> format;
        std::string ext;
        DownloadQueue::Id transfer = 0;
        platform::EventLoop::TimerId timer = 0;
    };

    void completed(const std::string& address, const Value& bytes);
    void failed(const std::string& address, const Value& failure);
    void timedOut(const std::string& address);
    void stopTimer(Pending& pending);

    Logger* m_log;
    std::uint32_t m_timeout;
    std::unique_ptr<DownloadQueue> m_queue;
    std::map<std::string, Pending> m_pending;
};

}
