#include "lib/promise/detail/callback_queue.hpp"

#include <exception>
#include <utility>

#include "lib/promise/detail/resolver.hpp"
#include "platform/runtime/event_loop.hpp"

namespace lib::detail {

// Rides along with the zero-delay call that will drain the queue. If the loop is destroyed
// before making that call, the token dies unused and tells the queue (which the loop still
// holds: its attachments go after its tasks).
struct CallbackQueue::Arming {
    CallbackQueue& queue;
    bool ran = false;
    explicit Arming(CallbackQueue& q) : queue(q) {}
    Arming(const Arming&) = delete;
    Arming& operator=(const Arming&) = delete;
    ~Arming() {
        if (!ran) queue.loopLost();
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

CallbackQueue& CallbackQueue::instance() { return platform::EventLoop::current().attachments().get<CallbackQueue>(); }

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
    auto token = std::make_shared<Arming>(*this);
    platform::EventLoop::current().callLater([token] {
        token->ran = true;
        token->queue.drain();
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

}
