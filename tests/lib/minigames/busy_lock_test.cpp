/*
 * Checks a lock handed out through promises: each grant carries a ticket, and a ticket that is no
 * longer current cannot release the lock. Grants arrive when the loop is drained, and a holder
 * that reaches `kMaxHoldMs` loses its turn to the next waiter.
 */
#include "lib/minigames/busy_lock.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/manual_loop.hpp"

using lib::BusyLock;
using testing_support::ManualLoop;

TEST(BusyLock, WaitersAreServedInOrder) {
    ManualLoop loop;
    BusyLock lock;
    std::vector<int> order;
    std::vector<BusyLock::Ticket> tickets;
    for (int i = 0; i < 4; ++i) {
        // `i` is captured by value because the callback runs later, in `drain`, when this loop is
        // over.
        lock.acquire().then([&, i](const lib::Value& t) {
            order.push_back(i);
            tickets.push_back(t.json().get<BusyLock::Ticket>());
        });
    }
    for (int i = 0; i < 4; ++i) {
        loop.drain();
        // Exactly one more grant per round: nobody is served before the previous ticket is
        // released.
        ASSERT_EQ(order.size(), static_cast<std::size_t>(i + 1));
        lock.release(tickets.back());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(lock.busy());
}

TEST(BusyLock, AHolderThatNeverReleasesLosesTheLockAndItsLateReleaseIsIgnored) {
    ManualLoop loop;
    BusyLock lock;
    // 0 stands for not granted yet; the asserts below rely on real tickets differing from it.
    BusyLock::Ticket first = 0, second = 0;
    lock.acquire().then([&](const lib::Value& t) { first = t.json().get<BusyLock::Ticket>(); });
    lock.acquire().then([&](const lib::Value& t) { second = t.json().get<BusyLock::Ticket>(); });
    loop.drain();
    ASSERT_NE(first, 0u);
    loop.advance(BusyLock::kMaxHoldMs - 1);
    EXPECT_EQ(second, 0u);
    loop.advance(1);
    loop.drain();
    ASSERT_NE(second, 0u);
    lock.release(first);  // too late: the second holder keeps it
    EXPECT_TRUE(lock.busy());
    lock.release(second);
    EXPECT_FALSE(lock.busy());
}

TEST(BusyLock, BlockedLockIsNeverGranted) {
    ManualLoop loop;
    BusyLock lock;
    lock.block();
    auto p = lock.acquire();
    loop.advance(BusyLock::kMaxHoldMs * 2);
    EXPECT_TRUE(p.isPending());
}
