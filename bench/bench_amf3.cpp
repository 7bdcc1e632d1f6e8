// AMF3 decode speed on a saved-data reply of about 100 KB: the REST envelope
// {"data": {...game profile...}} the game reads after "/connect" and "/load".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/amf3_decoder.hpp"
#include "platform/runtime/amf3_encoder.hpp"

using platform::Json;

namespace {

// Builds one fixed game profile and times the AMF3 encoder and decoder on it. The same profile
// feeds both benchmarks: the encode one holds the Json tree and encodes it in each pass, while the
// decode one first turns it into bytes and decodes those. Every value follows from a loop index or
// a constant, so the reply is the same in each run and timings can be compared.
Json makeProfileReply() {
    Json profile = Json::object();
    profile["unlockedLevel"] = 87;
    profile["coins"] = 1250340;
    profile["premium"] = 42;
    // The literal is a double, so this score enters the tree as a floating-point number, unlike
    // the integers around it.
    profile["bestScore"] = 3.0e7;
    profile["shirts"] = Json::array();
    for (int s = 0; s < 30; ++s) profile["shirts"].push_back(1000 + s);
    profile["levels"] = Json::array();
    for (int level = 1; level <= 1500; ++level) {
        // The remainders keep values in range yet varied: level 150 scores 259650 % 250000 = 9650,
        // has 150 % 4 = 2 stars, 5550 % 900 = 150 coins and a time of 79.0, and is not completed
        // because it is past 87.
        profile["levels"].push_back({{"id", level},
                                     {"score", level * 1731 % 250000},
                                     {"stars", level % 4},
                                     {"coins", level * 37 % 900},
                                     {"time", 41.5 + level * 0.25},
                                     {"completed", level <= 87}});
    }
    profile["worldCup"] = Json::array();
    for (int cup = 0; cup < 200; ++cup) {
        profile["worldCup"].push_back({{"team", "team_" + std::to_string(cup)},
                                       {"round", cup % 5},
                                       {"opponents", {cup, cup + 1, cup + 2, cup + 3}},
                                       {"won", cup % 3 == 0}});
    }
    profile["powerUps"] = {{"magnet", 3}, {"shield", 1}, {"boots", 5}, {"multiplier", 2}};
    profile["settings"] = {{"sound", true}, {"music", false}, {"language", "en"}};
    Json friends = Json::object();
    for (int f = 0; f < 1000; ++f) {
        // The keys run from "100004000" to "100004999", so no friend overwrites another.
        friends["10000" + std::to_string(4000 + f)] = {
            {"name", "Friend number " + std::to_string(f)}, {"unlockedLevel", f % 90}, {"score", f * 9173}};
    }
    profile["friends"] = friends;
    Json achievements = Json::object();
    for (int a = 0; a < 120; ++a) achievements["achievement_" + std::to_string(a)] = a % 2 == 0;
    profile["achievements"] = achievements;
    profile["tutorial"] = Json::array({"run", "jump", "slide", "shot", "shop"});
    // The inner braces form a key and value pair, which makes the outer braces an object with the
    // single member "data".
    return Json{{"data", profile}};
}

std::vector<std::uint8_t> makeReplyBytes() {
    auto bytes = platform::Amf3Encoder::encode(makeProfileReply());
    // A failed encode becomes an empty vector here, so reply_bytes would then read 0.
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

void BM_Amf3DecodeSavedDataReply(benchmark::State& state) {
    // Encoded before the loop, so only decoding is timed.
    const auto bytes = makeReplyBytes();
    std::size_t charged = 0;
    for (auto _ : state) {
        auto decoded = platform::Amf3Decoder::decode(bytes);
        if (!decoded.ok()) state.SkipWithError(decoded.error.c_str());
        // Each pass decodes the same bytes, so the cost kept from the last one stands for them
        // all.
        charged = decoded.costBytes;
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["reply_bytes"] = static_cast<double>(bytes.size());
    // The heap the decode is charged for, against the cap of platform::Amf3Limits.
    state.counters["charged_share_of_cap"] =
        static_cast<double>(charged) / static_cast<double>(platform::Amf3Limits{}.maxOutputBytes);
}
BENCHMARK(BM_Amf3DecodeSavedDataReply);

void BM_Amf3EncodeSavedDataReply(benchmark::State& state) {
    const Json reply = makeProfileReply();
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = platform::Amf3Encoder::encode(reply);
        // A failed encode counts as 0 bytes, and the throughput below multiplies the last size by
        // the number of passes.
        size = bytes ? bytes->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_Amf3EncodeSavedDataReply);

}

BENCHMARK_MAIN();
