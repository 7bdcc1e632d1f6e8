/*
 * Pins down what a Signal does when its listener list changes, above all while a dispatch is
 * running: listeners add, remove or clear listeners, or destroy the signal itself. Each test
 * records calls and compares them after the dispatch returns.
 */
#include "platform/signals/signal.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::ScopedConnection;
using platform::Signal;

TEST(Signal, DispatchesInAddOrderAndAddOnceFiresOnce) {
    Signal<int> s;
    std::vector<int> heard;
    s.add([&](int v) { heard.push_back(v); });
    s.addOnce([&](int v) { heard.push_back(v * 10); });
    s.dispatch(1);
    s.dispatch(2);
    // The first dispatch gives 1, then 1 * 10 from the once-only listener; the second reaches just
    // the lasting listener, with 2.
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 2}));
    EXPECT_EQ(s.numListeners(), 1u);
}

TEST(Signal, RemovingDuringDispatchSkipsTheRemovedListener) {
    Signal<> s;
    std::vector<int> heard;
    // Captured by reference and filled in after the first add, because the remover has to be
    // registered ahead of the listener it removes.
    platform::SignalConnection second = 0;
    s.add([&] {
        heard.push_back(1);
        s.remove(second);
    });
    second = s.add([&] { heard.push_back(2); });
    s.dispatch();
    EXPECT_EQ(heard, (std::vector<int>{1}));
}

TEST(Signal, ListenerAddedDuringDispatchHearsOnlyTheNextOne) {
    Signal<> s;
    int late = 0;
    s.addOnce([&] { s.add([&] { ++late; }); });
    s.dispatch();
    EXPECT_EQ(late, 0);
    s.dispatch();
    EXPECT_EQ(late, 1);
}

TEST(Signal, SelfRemovalAndRemoveAllDuringDispatchAreSafe) {
    Signal<> s;
    int calls = 0;
    platform::SignalConnection self = 0;
    self = s.add([&] {
        ++calls;
        s.remove(self);
    });
    s.add([&] {
        ++calls;
        s.removeAll();
    });
    s.add([&] { ++calls; });
    s.dispatch();
    // The second listener clears the list before the third gets its turn, so 2 calls, not 3.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(s.numListeners(), 0u);
    EXPECT_FALSE(s.remove(self));
}

TEST(Signal, ScopedConnectionRemovesOnDestruction) {
    Signal<> s;
    int calls = 0;
    {
        ScopedConnection c(s, s.add([&] { ++calls; }));
        s.dispatch();
    }
    s.dispatch();
    EXPECT_EQ(calls, 1);
}

TEST(Signal, ListenerThatDestroysTheSignalEndsTheDispatch) {
    auto owner = std::make_unique<Signal<>>();
    int later = 0;
    owner->add([&] { owner.reset(); });
    owner->addOnce([&] { ++later; });
    owner->dispatch();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(later, 0);
}
