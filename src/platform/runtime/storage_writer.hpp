#pragma once
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class EventLoop;
enum class AtomicWriteStep;

// The one thread that puts the local stores on the disk, so that a save's write and fsyncs
// never hold up a frame. Jobs run in the order they were first queued; a store's later
// content replaces its earlier one while that still waits, so the last state always lands and
// a burst of saves costs one write. Each job's callbacks run on the loop (through its inbox)
// with "" once the content is durable, or what went wrong. A read of a file with a job
// waiting or running sees that job's content (see pending). The current loop's writer lives
// with the loop and drains when the loop closes, so the last save is never lost at quit.
class StorageWriter {
public:
    using Done = std::function<void(const std::string& error)>;
    using Fault = std::function<bool(AtomicWriteStep)>;

    explicit StorageWriter(EventLoop& loop);
    ~StorageWriter();
    StorageWriter(const StorageWriter&) = delete;
    StorageWriter& operator=(const StorageWriter&) = delete;

    // The current loop's writer, made on first use.
    static StorageWriter& current();
    // The installed loop's writer when it has one: reads ask it without making one.
    static StorageWriter* existing();

    // Queues `bytes` as the next whole content of `path` (nullopt: remove the file). `fault`
    // is the test fault in force when the job was queued.
    void write(const std::filesystem::path& path, std::optional<std::string> bytes, Done done, Fault fault = {});

    // What a read of `path` must see while a job for it is waiting or running: nullopt when
    // none is, else the job's content (nullopt inside: the file is being removed).
    std::optional<std::optional<std::string>> pending(const std::filesystem::path& path) const;

    // Blocks until every queued job is on the disk (their callbacks are posted, not run).
    void drain();

private:
    struct Job {
        std::optional<std::string> bytes;
        std::vector<Done> done;
        Fault fault;
    };

    void run();
    void close();

    EventLoop* m_loop;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::filesystem::path> m_order;
    std::map<std::filesystem::path, Job> m_waiting;
    std::optional<std::pair<std::filesystem::path, std::optional<std::string>>> m_running;
    bool m_stopping = false;
    bool m_closed = false;
    std::thread m_thread;
};

}
