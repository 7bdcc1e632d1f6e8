#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "lib/promise/promise.hpp"

namespace lib::detail {

class Resolver;

// One queued job: run `handler` on `source`'s outcome and settle `target` with what it
// returns or throws. Without a handler the job is an adoption: `target` takes `source`'s
// outcome as it is.
struct Callback {
    Handler handler;
    std::shared_ptr<Resolver> source;
    std::shared_ptr<Resolver> target;

    // Never throws: a throwing handler rejects `target`; anything else goes to the loop's
    // uncaught-error hook, so a drain always runs to its end.
    void run() noexcept;
};

// The queue every promise handler runs from, in the order the jobs were queued: one per event
// loop, kept by the loop (its attachments) and drained on its zero-delay tick. Idle (no job,
// nothing armed) or armed (at least one job and one zero-delay call on its loop). A drain runs
// every job queued up to its end, including those the jobs themselves queue.
class CallbackQueue {
public:
    static constexpr std::size_t kInitialCapacity = 10000;

    // The current loop's queue.
    static CallbackQueue& instance();
    // Made by the loop's attachments on first use.
    CallbackQueue();

    void enqueue(Callback job);

    std::uint32_t count() const { return m_count; }
    std::size_t capacity() const { return m_jobs.size(); }

private:
    void arm();
    void drain();
    // The loop that was to drain the queue was destroyed first (a test's loop): the jobs
    // belong to a world that is gone, so they are dropped and the queue goes idle.
    void loopLost();

    struct Arming;
    std::vector<Callback> m_jobs;
    std::uint32_t m_count = 0;
};

}
