#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

using SignalConnection = std::uint64_t;

// An observer list named after its event (`signalChanged`). Listeners are identified by
// the connection id `add` returns, since C++ functions cannot be compared.
// Dispatch works on a snapshot: a listener added during a dispatch first hears the next one,
// a listener removed during a dispatch is not called again, even later in the same dispatch.
// A listener may even destroy the signal (by destroying its owner): the dispatch then stops.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        *m_alive = false;
        for (auto& slot : m_slots) slot->alive = false;
    }

    SignalConnection add(Listener listener) { return insert(std::move(listener), false); }
    SignalConnection addOnce(Listener listener) { return insert(std::move(listener), true); }

    bool remove(SignalConnection id) {
        for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                m_slots.erase(it);
                return true;
            }
        }
        return false;
    }

    void removeAll() {
        for (auto& slot : m_slots) slot->alive = false;
        m_slots.clear();
    }

    std::size_t numListeners() const { return m_slots.size(); }

    void dispatch(Args... args) {
        if (m_slots.empty()) return;
        auto snapshot = m_slots;
        auto signalAlive = m_alive;  // outlives this signal if a listener destroys it
        for (auto& slot : snapshot) {
            if (!*signalAlive) return;
            if (!slot->alive) continue;
            if (slot->once) remove(slot->id);
            auto listener = slot->listener;  // the slot may be dropped by the call
            listener(args...);
        }
    }

private:
    struct Slot {
        SignalConnection id;
        Listener listener;
        bool once;
        bool alive = true;
    };

    SignalConnection insert(Listener listener, bool once) {
        auto id = ++m_nextId;
        m_slots.push_back(std::make_shared<Slot>(Slot{id, std::move(listener), once}));
        return id;
    }

    std::vector<std::shared_ptr<Slot>> m_slots;
    SignalConnection m_nextId = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Removes its listener when it goes out of scope, so an owner cannot leave a lapsed listener.
class ScopedConnection {
public:
    ScopedConnection() = default;
    template <class... Args>
    ScopedConnection(Signal<Args...>& signal, SignalConnection id)
        : m_disconnect([&signal, id] { signal.remove(id); }) {}
    ScopedConnection(ScopedConnection&& other) noexcept : m_disconnect(std::exchange(other.m_disconnect, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            reset();
            m_disconnect = std::exchange(other.m_disconnect, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { reset(); }

    void reset() {
        if (m_disconnect) std::exchange(m_disconnect, {})();
    }

private:
    std::function<void()> m_disconnect;
};

}
