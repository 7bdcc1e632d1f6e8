/*
 * Turns std::chrono readings into fractional milliseconds, with nowMs on the steady clock so that
 * changing the system's date cannot move timers.
 */
#include "platform/runtime/clock.hpp"

namespace platform {

RealClock::RealClock() : m_start(std::chrono::steady_clock::now()) {}

double RealClock::nowMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
}

double RealClock::epochMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}
