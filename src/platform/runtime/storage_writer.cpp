#include "platform/runtime/storage_writer.hpp"

#include <utility>

#include "platform/runtime/event_loop.hpp"
#include "platform/runtime/storage.hpp"

namespace platform {

namespace {

// The current loop's writer: made on first use, closed with the loop.
struct WriterSlot {
    std::unique_ptr<StorageWriter> writer;
};

}

StorageWriter::StorageWriter(EventLoop& loop) : m_loop(&loop) {
    m_thread = std::thread([this] { run(); });
    loop.atClose([this] { close(); });
}

StorageWriter::~StorageWriter() { close(); }

StorageWriter& StorageWriter::current() {
    EventLoop& loop = EventLoop::current();
    auto& slot = loop.attachments().get<WriterSlot>();
    if (!slot.writer) slot.writer = std::make_unique<StorageWriter>(loop);
    return *slot.writer;
}

StorageWriter* StorageWriter::existing() {
    EventLoop* loop = EventLoop::installed();
    return loop ? loop->attachments().get<WriterSlot>().writer.get() : nullptr;
}

void StorageWriter::write(const std::filesystem::path& path, std::optional<std::string> bytes, Done done, Fault fault) {
    std::unique_lock lock(m_mutex);
    if (m_stopping) {
        // The loop is closing (a save from a service going down with it): written here, as
        // nobody will run the callbacks.
        lock.unlock();
        drain();
        (void)(bytes ? writeFileAtomicallyWithFault(path, *bytes, fault) : removeFile(path));
        return;
    }
    auto it = m_waiting.find(path);
    if (it == m_waiting.end()) {
        it = m_waiting.emplace(path, Job{}).first;
        m_order.push_back(path);
    }
    // The earlier callers are answered by this later content: it holds what they saved or
    // what replaced it.
    it->second.bytes = std::move(bytes);
    it->second.fault = std::move(fault);
    if (done) {
        m_loop->beginBackgroundWork();
        it->second.done.push_back(std::move(done));
    }
    // Woken once the lock is free, so the writer does not wake only to wait for it.
    lock.unlock();
    m_wake.notify_one();
}

std::optional<std::optional<std::string>> StorageWriter::pending(const std::filesystem::path& path) const {
    std::lock_guard lock(m_mutex);
    if (auto it = m_waiting.find(path); it != m_waiting.end()) return it->second.bytes;
    if (m_running && m_running->first == path) return m_running->second;
    return std::nullopt;
}

void StorageWriter::drain() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_order.empty() && !m_running; });
}

void StorageWriter::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_order.empty(); });
        if (m_order.empty()) return;  // stopping, with nothing left to write
        std::filesystem::path path = std::move(m_order.front());
        m_order.pop_front();
        auto node = m_waiting.extract(path);
        Job job = std::move(node.mapped());
        m_running.emplace(path, job.bytes);
        lock.unlock();

        const std::string error =
            job.bytes ? writeFileAtomicallyWithFault(path, *job.bytes, job.fault) : removeFile(path);

        lock.lock();
        m_running.reset();
        // Once the loop closes nobody is left to hear the outcome.
        if (!m_closed) {
            for (Done& done : job.done) {
                m_loop->post([done = std::move(done), error] { done(error); });
                m_loop->endBackgroundWork();
            }
        }
        if (m_order.empty()) m_idle.notify_all();
    }
}

void StorageWriter::close() {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return;
        m_stopping = true;
    }
    m_wake.notify_one();
    drain();
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    if (m_thread.joinable()) m_thread.join();
}

}
