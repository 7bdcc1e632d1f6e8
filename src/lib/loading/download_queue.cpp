/*
 * Runs a bounded number of fetches at a time. append stores an item under a new id and queues that
 * id; startNext moves ids from m_waiting to m_running as slots come free, and the fetch's promise
 * ends in settle, which either retries or drops the item and reports. An id stays in m_items while
 * it waits or runs, and is in just one of the two id containers meanwhile.
 */
#include "lib/loading/download_queue.hpp"

#include <algorithm>
#include <utility>

#include "lib/log/log.hpp"

namespace lib {

// A limit of 0 becomes 1, since startNext would otherwise never start anything.
DownloadQueue::DownloadQueue(std::string name, unsigned maxConnections, bool autoLoad,
                             std::shared_ptr<AssetFetcher> fetcher)
    : m_name(std::move(name)),
      m_maxConnections(std::max(1u, maxConnections)),
      m_autoLoad(autoLoad),
      m_fetcher(fetcher ? std::move(fetcher) : AssetFetcher::standard()) {}

// The flag goes false before the cancels, so a fetch callback that arrives during or after them no
// longer reaches the members.
DownloadQueue::~DownloadQueue() {
    *m_alive = false;
    for (auto& [id, item] : m_items)
        if (item.cancel) item.cancel();
}

DownloadQueue::Id DownloadQueue::append(std::string address, std::string alternateAddress, std::uint32_t timeoutMs,
                                        Done done) {
    const Id id = ++m_nextId;
    m_items.emplace(id, Item{std::move(address), std::move(alternateAddress), timeoutMs, std::move(done)});
    m_waiting.push_back(id);
    // load() leaves m_loading set, so after its first call later appends start by themselves too.
    if (m_autoLoad || m_loading) startNext();
    return id;
}

bool DownloadQueue::remove(Id id) {
    auto it = m_items.find(id);
    if (it == m_items.end()) return false;
    // The cancel function lives in the item, so it has to run before the erase.
    if (it->second.cancel) it->second.cancel();
    m_items.erase(it);
    m_running.erase(id);
    m_waiting.erase(std::remove(m_waiting.begin(), m_waiting.end(), id), m_waiting.end());
    startNext();
    return true;
}

void DownloadQueue::load() {
    m_loading = true;
    startNext();
}

void DownloadQueue::startNext() {
    if (!m_autoLoad && !m_loading) return;
    while (m_running.size() < m_maxConnections && !m_waiting.empty()) {
        const Id id = m_waiting.front();
        m_waiting.pop_front();
        m_running.insert(id);
        Item& item = m_items.at(id);
        startTransfer(id, item, item.address);
    }
}

void DownloadQueue::startTransfer(Id id, Item& item, const std::string& address) {
    AssetFetcher::Transfer transfer = m_fetcher->fetch(address, item.timeoutMs);
    item.cancel = std::move(transfer.cancel);
    std::weak_ptr<bool> alive = m_alive;
    transfer.promise.then(
        [this, alive, id](const Value& bytes) {
            if (alive.lock() && *alive.lock()) settle(id, true, bytes);
        },
        [this, alive, id](const Value& failure) {
            if (alive.lock() && *alive.lock()) settle(id, false, failure);
        });
}

void DownloadQueue::settle(Id id, bool ok, const Value& outcome) {
    auto it = m_items.find(id);
    if (it == m_items.end()) return;  // removed while its transfer was running
    Item& item = it->second;
    const bool ioError = !ok && AssetFetcher::failureField(outcome, "type") == "ioError";
    if (ioError && !item.retried && !item.alternateAddress.empty()) {
        // The retry keeps its id and its place in m_running, so it takes no second slot.
        item.retried = true;
        Log::use("DownloadQueue").debug(m_name, "retry:", item.alternateAddress);
        startTransfer(id, item, item.alternateAddress);
        return;
    }
    // The callback is moved out before the erase destroys the item. It runs last, when the slot is
    // already passed on and no member is needed any more, so it may append or remove items itself.
    Done done = std::move(item.done);
    m_items.erase(it);
    m_running.erase(id);
    startNext();
    if (done) done(ok, outcome);
}

}
