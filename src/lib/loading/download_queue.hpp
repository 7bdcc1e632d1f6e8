#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "lib/loading/asset_fetcher.hpp"

namespace lib {

// The transfers of one asset folder: at most `maxConnections` run at once, the others wait
// in the order they were appended. A transfer that fails with an I/O error is tried once
// more at its alternate address (when it has one) before it reports the failure; a
// time-out or a refused address is not retried. Each transfer reports exactly once through
// its callback, unless it is removed first. Runs on the loop's thread; owned by its folder.
class DownloadQueue {
public:
    using Id = std::uint64_t;
    // ok: `outcome` is the bytes (JSON binary); else the failure record.
    using Done = std::function<void(bool ok, const Value& outcome)>;

    DownloadQueue(std::string name, unsigned maxConnections, bool autoLoad, std::shared_ptr<AssetFetcher> fetcher);
    DownloadQueue(const DownloadQueue&) = delete;
    DownloadQueue& operator=(const DownloadQueue&) = delete;
    ~DownloadQueue();

    Id append(std::string address, std::string alternateAddress, std::uint32_t timeoutMs, Done done);
    // Stops a running transfer or drops a waiting one; its callback never runs.
    bool remove(Id id);
    // Starts waiting transfers while connections are free (what autoLoad does by itself).
    void load();

    const std::string& name() const { return m_name; }
    std::size_t runningCount() const { return m_running.size(); }
    std::size_t waitingCount() const { return m_waiting.size(); }

private:
    struct Item {
        std::string address;
        std::string alternateAddress;
        std::uint32_t timeoutMs = 0;
        Done done;
        bool retried = false;
        std::function<void()> cancel;
    };

    void startNext();
    void startTransfer(Id id, Item& item, const std::string& address);
    void settle(Id id, bool ok, const Value& outcome);

    std::string m_name;
    unsigned m_maxConnections;
    bool m_autoLoad;
    bool m_loading = false;
    std::shared_ptr<AssetFetcher> m_fetcher;
    Id m_nextId = 0;
    std::map<Id, Item> m_items;
    std::deque<Id> m_waiting;
    std::set<Id> m_running;
    // Outlives the queue in the fetchers' callbacks, which check it before touching `this`.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
