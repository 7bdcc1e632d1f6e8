// Reading a wide JSON object from outside: the bounded reader stays linear in the number of
// keys (100k keys within a few times the cost of 10k per key), where nlohmann's own parse into
// the insertion-ordered object searches its keys for every member (quadratic). Compare the
// ns_per_key counters across the sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/runtime/json_reader.hpp"
#include "platform/runtime/json_writer.hpp"

namespace {

std::string wideObject(std::int64_t keys) {
    std::string text = "{";
    for (std::int64_t i = 0; i < keys; ++i) {
        if (i) text += ',';
        text += "\"key_" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

void BM_BoundedReaderWideObject(benchmark::State& state) {
    const std::string text = wideObject(state.range(0));
    platform::JsonLimits limits;
    limits.maxObjectMembers = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        platform::JsonRead read = platform::JsonReader::read(text, limits);
        if (!read.ok()) state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["ns_per_key"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_BoundedReaderWideObject)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same texts through the check alone (no tree), as the glTF loader uses it.
void BM_BoundedCheckWideObject(benchmark::State& state) {
    const std::string text = wideObject(state.range(0));
    platform::JsonLimits limits;
    limits.maxObjectMembers = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(platform::JsonReader::check(text, limits));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BoundedCheckWideObject)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// For reference: nlohmann's parse into ordered_json, at sizes it can still do in a run.
void BM_OrderedJsonParseWideObject(benchmark::State& state) {
    const std::string text = wideObject(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(platform::Json::parse(text));
    state.counters["ns_per_key"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_OrderedJsonParseWideObject)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The text of a local store holding a saved game of that many levels (each its stars, score
// and a few named fields) as the writer makes it for every local save.
void BM_WriterSavedGame(benchmark::State& state) {
    platform::Json data = platform::Json::object();
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        data["level" + std::to_string(i)] = platform::Json{
            {"stars", i % 3 + 1}, {"score", 1000 + i}, {"time", 12.5 + static_cast<double>(i)}, {"name", "Level é"}};
    }
    const platform::Json store = {{"member", {{"data", data}, {"oldData", data}}}, {"unackedData", {data}}};
    platform::JsonLimits limits;
    std::size_t bytes = 0;
    for (auto _ : state) {
        platform::JsonWrite written = platform::JsonWriter::write(store, limits, bytes);
        bytes = written.text.size();
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriterSavedGame)->Arg(40)->Arg(1000)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
