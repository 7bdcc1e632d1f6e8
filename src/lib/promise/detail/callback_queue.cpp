#include "lib/promise/detail/callback_queue.hpp"

#include <exception>
#include <utility>

#include "lib/promise/detail/resolver.hpp"
#include "platform/runtime/event_loop.hpp"

namespace lib::detail {

// Rides along with the zero-delay call that will drain the queue. If the loop is destroyed
// before making that call, the token dies unused and tells the queue.
struct CallbackQueue::Arming {
    bool ran = false;
    Arming() = default;
    Arming(const Arming&) = delete;
    Arming& operator=(const Arming&) = delete;
    ~Arming() {
        if (!ran) CallbackQueue::instance().loopLost();
    }
};

void Callback::run() noexcept {
    try {
        const Value& outcome = source->completionValue();
        if (!handler) {
            if (source->completionAction() == CompletionAction::Fulfill) {
                target->resolve(outcome);
            } else {
                target->reject(outcome);
            }
            return;
        }
        Value result;
        try {
            result = handler(outcome);
        } catch (...) {
            target->reject(currentExceptionValue());
            return;
        }
        target->resolve(std::move(result));
    } catch (...) {
        platform::EventLoop::current().reportUncaught(std::current_exception());
    }
}

CallbackQueue& CallbackQueue::instance() {
    // Never destroyed: resolvers and loop tasks may still reach it while statics go away.
    static CallbackQueue* queue = new CallbackQueue();
    return *queue;
}

CallbackQueue::CallbackQueue() : m_jobs(kInitialCapacity) {}

void CallbackQueue::enqueue(Callback job) {
    if (m_count < m_jobs.size()) {
        m_jobs[m_count] = std::move(job);
    } else {
        m_jobs.push_back(std::move(job));
    }
    if (++m_count == 1) arm();
}

void CallbackQueue::arm() {
    auto token = std::make_shared<Arming>();
    platform::EventLoop::current().callLater([token] {
        token->ran = true;
        CallbackQueue::instance().drain();
    });
}

void CallbackQueue::drain() {
    // m_count is read again at every step: jobs queued by these jobs run in this drain.
    for (std::uint32_t i = 0; i < m_count; ++i) {
        // Moved out first: a job that queues more may grow (and move) the array under it.
        Callback job = std::move(m_jobs[i]);
        m_jobs[i].handler = nullptr;
        job.run();
    }
    m_count = 0;
}

void CallbackQueue::loopLost() {
    std::vector<Callback> dropped;
    dropped.reserve(m_count);
    for (std::uint32_t i = 0; i < m_count; ++i) dropped.push_back(std::move(m_jobs[i]));
    m_count = 0;
    // `dropped` goes here; the handlers' captures are released after the queue is idle.
}

}  // namespace lib::detail
