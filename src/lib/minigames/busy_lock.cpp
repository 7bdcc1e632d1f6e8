#include "lib/minigames/busy_lock.hpp"

#include "lib/log/log.hpp"

namespace lib {

BusyLock::~BusyLock() {
    if (m_holdTimer && m_loop) m_loop->clearTimeout(m_holdTimer);
}

Promise BusyLock::acquire() {
    Deferred d;
    m_waiters.emplace_back(++m_lastTicket, d);
    grantNext();
    return d.promise();
}

void BusyLock::release(Ticket ticket) {
    if (ticket == 0 || ticket != m_holder) return;
    m_holder = 0;
    if (m_holdTimer && m_loop) m_loop->clearTimeout(m_holdTimer);
    m_holdTimer = 0;
    grantNext();
}

void BusyLock::grantNext() {
    if (m_holder != 0 || m_blocked || m_waiters.empty()) return;
    auto [next, d] = m_waiters.front();
    const Ticket ticket = next;  // a plain copy: lambdas may not capture a structured binding in clang 14
    m_waiters.pop_front();
    // Taken in the step that finds it free: no other waiter can take it meanwhile.
    m_holder = ticket;
    m_loop = &platform::EventLoop::current();
    m_holdTimer = m_loop->setTimeout(kMaxHoldMs, [this, ticket] {
        m_holdTimer = 0;
        if (m_holder != ticket) return;
        Log::use("MiniGameServer").error("busy lock held for", kMaxHoldMs, "ms, passed on");
        release(ticket);
    });
    d.resolve(static_cast<double>(ticket));
}

}
