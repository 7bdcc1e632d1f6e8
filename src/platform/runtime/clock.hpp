#pragma once
#include <chrono>
#include <cstdint>

namespace platform {

// The one source of time for the loop, timers, tweens and animations.
// `nowMs` counts milliseconds from the app's start (monotonic); `epochMs` is wall-clock
// milliseconds since 1970, used for saved dates and request time stamps.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double nowMs() const = 0;
    virtual double epochMs() const = 0;
};

// Real time, from std::chrono.
class RealClock final : public Clock {
public:
    RealClock();
    double nowMs() const override;
    double epochMs() const override;

private:
    std::chrono::steady_clock::time_point m_start;
};

// Time that only moves when a test (or a replay) says so.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double startEpochMs = 1'400'000'000'000.0) : m_epochStart(startEpochMs) {}
    double nowMs() const override { return m_now; }
    double epochMs() const override { return m_epochStart + m_now; }
    void advance(double ms) { m_now += ms; }
    void set(double nowMs) { m_now = nowMs; }

private:
    double m_epochStart;
    double m_now = 0;
};

}
