#pragma once
#include <cstdint>
#include <deque>
#include <utility>

#include "lib/promise/promise.hpp"
#include "platform/runtime/event_loop.hpp"

namespace lib {

// The server client's one-request-at-a-time lock. Waiters are served first come, first
// served; the grant is a ticket that the holder hands back to release(). A holder that never
// releases (a social login that never answers) loses the lock after kMaxHoldMs, with an
// error logged, and its late release is ignored. Once blocked (an account change before a
// reboot) the lock is never granted again. Owned by MiniGameServer; runs on the loop thread.
class BusyLock {
public:
    using Ticket = std::uint64_t;
    // Longer than the longest request (15 s "/connect", a social login, a retry's connect).
    static constexpr double kMaxHoldMs = 60'000;

    BusyLock() = default;
    BusyLock(const BusyLock&) = delete;
    BusyLock& operator=(const BusyLock&) = delete;
    ~BusyLock();

    // Fulfilled with the ticket (a number) once the lock is this caller's.
    Promise acquire();
    // Hands the lock to the next waiter. A ticket that no longer holds the lock does nothing.
    void release(Ticket ticket);
    void block() { m_blocked = true; }

    bool busy() const { return m_holder != 0; }
    bool blocked() const { return m_blocked; }
    std::size_t waiting() const { return m_waiters.size(); }

private:
    void grantNext();

    std::deque<std::pair<Ticket, Deferred>> m_waiters;
    Ticket m_holder = 0;
    Ticket m_lastTicket = 0;
    bool m_blocked = false;
    platform::EventLoop* m_loop = nullptr;
    platform::EventLoop::TimerId m_holdTimer = 0;
};

}
