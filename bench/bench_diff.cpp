// The save delta of a big profile: two saved-data records of 10,000 keys with nested values
// (level results, owned items, settings), a handful of changes between them. Also the same
// records with the keys in another order, and the deep copy the local store makes.
#include <benchmark/benchmark.h>

#include <string>

#include "lib/utils/object_utils.hpp"

namespace {

using lib::Json;
using lib::ObjectUtils;

constexpr int kKeys = 10'000;

Json entry(int i) {
    switch (i % 4) {
        case 0:
            return Json{{"stars", i % 3 + 1},
                        {"score", 1000 + i * 37},
                        {"coins", i % 50},
                        {"date", 1.4e12 + i * 86400000.0},
                        {"best", Json::array({i, i + 1, i + 2})}};
        case 1: return Json{{"id", "shirt_" + std::to_string(i)}, {"owned", i % 2 == 0}, {"worn", false}};
        case 2: return Json{{"name", "friend " + std::to_string(i)}, {"cup", {{"round", i % 7}, {"won", true}}}};
        default: return 0.25 * i;
    }
}

Json savedData(bool reversed) {
    Json data = Json::object();
    for (int n = 0; n < kKeys; ++n) {
        int i = reversed ? kKeys - 1 - n : n;
        data["k" + std::to_string(i)] = entry(i);
    }
    return data;
}

// A few changes a run makes: new scores, coins spent, one item bought, one record gone.
Json changed(Json data) {
    data["k400"]["score"] = 99999;
    data["k4000"]["best"][1] = -1;
    data["k8002"]["cup"]["round"] = 6;
    data["k9999"] = 12.5;
    data["k5001"]["owned"] = true;
    data.erase("k7");
    data["k_new_item"] = Json{{"id", "boots"}, {"owned", true}};
    return data;
}

void diffSameOrder(benchmark::State& state) {
    const Json before = savedData(false);
    const Json after = changed(before);
    for (auto _ : state) benchmark::DoNotOptimize(ObjectUtils::diff(before, after));
    state.counters["keys"] = kKeys;
}

void diffOtherOrder(benchmark::State& state) {
    const Json before = savedData(false);
    const Json after = changed(savedData(true));
    for (auto _ : state) benchmark::DoNotOptimize(ObjectUtils::diff(before, after));
    state.counters["keys"] = kKeys;
}

// The save's own check: whether there is a delta at all. Equal records are its worst case
// (every member compared); a change early in the record ends it at once.
void differsEqual(benchmark::State& state) {
    const Json before = savedData(false);
    const Json same = before;
    for (auto _ : state) benchmark::DoNotOptimize(ObjectUtils::differs(before, same));
    state.counters["keys"] = kKeys;
}

void differsChanged(benchmark::State& state) {
    const Json before = savedData(false);
    const Json after = changed(before);
    for (auto _ : state) benchmark::DoNotOptimize(ObjectUtils::differs(before, after));
    state.counters["keys"] = kKeys;
}

void diffEqual(benchmark::State& state) {
    const Json before = savedData(false);
    const Json same = before;
    for (auto _ : state) benchmark::DoNotOptimize(ObjectUtils::diff(before, same));
    state.counters["keys"] = kKeys;
}

void deepCopy(benchmark::State& state) {
    const Json data = savedData(false);
    for (auto _ : state) benchmark::DoNotOptimize(ObjectUtils::extend(true, Json::object(), data));
    state.counters["keys"] = kKeys;
}

// What nlohmann's own copy costs, for scale.
void plainCopy(benchmark::State& state) {
    const Json data = savedData(false);
    for (auto _ : state) benchmark::DoNotOptimize(Json(data));
    state.counters["keys"] = kKeys;
}

}

BENCHMARK(diffSameOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(diffOtherOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(diffEqual)->Unit(benchmark::kMillisecond);
BENCHMARK(differsEqual)->Unit(benchmark::kMillisecond);
BENCHMARK(differsChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(deepCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(plainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
