// Throughput of the promise callback queue: how many handler jobs one drain runs per second.
// A level load chains a few hundred promises; the bar here is a million chained jobs in
// well under a second.
#include <benchmark/benchmark.h>

#include "lib/promise/promise.hpp"
#include "lib/promise/promise_group.hpp"
#include "platform/runtime/clock.hpp"
#include "platform/runtime/event_loop.hpp"

namespace {

struct BenchLoop {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    BenchLoop() { platform::EventLoop::setCurrent(&loop); }
    ~BenchLoop() { platform::EventLoop::setCurrent(nullptr); }
};

// A chain of `length` then() on a pending promise, then one resolve: every job settles the
// next link and queues its handler within the same drain.
void BM_ThenChainDrain(benchmark::State& state) {
    BenchLoop bench;
    const auto length = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        lib::Deferred deferred;
        lib::Promise tail = deferred.promise();
        for (int i = 0; i < length; ++i) {
            tail = tail.then([](const lib::Value& v) { return v; });
        }
        state.ResumeTiming();
        deferred.resolve(1);
        bench.loop.runUntilIdle();
        benchmark::DoNotOptimize(tail.isFulfilled());
    }
    state.SetItemsProcessed(state.iterations() * length);
    state.counters["jobs/s"] =
        benchmark::Counter(static_cast<double>(length), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ThenChainDrain)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Building and draining together: then() on a settled promise queues at once.
void BM_ThenChainBuildAndDrain(benchmark::State& state) {
    BenchLoop bench;
    const auto length = static_cast<int>(state.range(0));
    for (auto _ : state) {
        lib::Deferred deferred;
        lib::Promise tail = deferred.promise();
        for (int i = 0; i < length; ++i) {
            tail = tail.then([](const lib::Value& v) { return v; });
        }
        deferred.resolve(1);
        bench.loop.runUntilIdle();
        benchmark::DoNotOptimize(tail.isFulfilled());
    }
    state.counters["jobs/s"] =
        benchmark::Counter(static_cast<double>(length), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ThenChainBuildAndDrain)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Many handlers on one promise (a load that many views wait for).
void BM_FanOutDrain(benchmark::State& state) {
    BenchLoop bench;
    const auto width = static_cast<int>(state.range(0));
    for (auto _ : state) {
        lib::Deferred deferred;
        lib::Promise source = deferred.promise();
        int calls = 0;
        for (int i = 0; i < width; ++i) source.then([&calls] { ++calls; });
        deferred.resolve(1);
        bench.loop.runUntilIdle();
        benchmark::DoNotOptimize(calls);
    }
    state.counters["jobs/s"] =
        benchmark::Counter(static_cast<double>(width), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FanOutDrain)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A group over settled members, as the asset loaders make them.
void BM_GroupOfSettled(benchmark::State& state) {
    BenchLoop bench;
    const auto members = static_cast<std::size_t>(state.range(0));
    lib::ValueList promises;
    for (std::size_t i = 0; i < members; ++i) promises.emplace_back(lib::Promise::resolvedWith(static_cast<int>(i)));
    for (auto _ : state) {
        lib::Promise group = lib::PromiseGroup::when(promises);
        bench.loop.runUntilIdle();
        benchmark::DoNotOptimize(group.isFulfilled());
    }
    state.counters["members/s"] =
        benchmark::Counter(static_cast<double>(members), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GroupOfSettled)->Arg(1000)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
