// Saving without a hitch: a save's round trip through the server client on a loopback REST
// server, against a plain blocking curl POST of the game's own save form to the same server made
// in the same iteration (counter `vs_curl`, aim: within 1.5x; `save_loop_cpu_ms` beside it, the
// loop thread's CPU time in one save), with the stores on the disk and in memory (/dev/shm); and
// the longest time the loop thread spends in the local store per save (counter `loop_max_ms`,
// aim: under 1 ms; `loop_mean_ms` beside it, and `loop_max_cpu_ms`, the longest in this thread's
// CPU time, which a loaded machine does not inflate), the write and its fsyncs being the storage
// writer's.
#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>
#include <string>

#include "lib/communication/http.hpp"
#include "lib/minigames/client_harness.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/minigames/server_fixture.hpp"
#include "lib/portal/member.hpp"
#include "platform/runtime/http_transport.hpp"
#include "platform/runtime/storage.hpp"
#include "support/game/rest_server.hpp"
#include "support/loopback_server.hpp"
#include "support/real_loop.hpp"

namespace {

using lib::Json;
using Clock = std::chrono::steady_clock;

// This thread's CPU time: on a loaded machine the wall time also counts the moments the
// thread waited for a core.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A saved game of `levels` levels, each with its stars and score.
Json savedGame(int levels) {
    Json data = Json::object();
    for (int i = 0; i < levels; ++i) {
        data["level" + std::to_string(i)] = Json{{"stars", i % 3 + 1}, {"score", 1000 + i}};
    }
    return data;
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// The fake game server on loopback, a client connected to it over the real transport on a
// real loop, and a plain curl handle on the same server.
struct LoopbackSave {
    testing_support::RestServer server{1 << 30};
    testing_support::RealLoop loop;
    testing_support::TempStorage storage;  // after the loop: a setting of it
    platform::HttpTransport transport{loop.loop};
    testing_support::FakeGame host;
    std::unique_ptr<lib::MiniGameServer> client;
    CURL* curl = curl_easy_init();
    std::string curlUrl = server.http.url("/save");
    // The game's own form of one save like the measured ones (session, signature, a small
    // difference), so the server does the same work for curl as for the game.
    std::string curlBody;

    explicit LoopbackSave(const std::filesystem::path& base) : storage(base) {
        lib::Http::useTransport(transport);
        client = testing_support::bootClient(host, std::make_unique<lib::MiniGameServer>(), server.http.url(""));
        auto connected = client->connection();
        loop.runUntil([&] { return !connected.isPending(); });
        if (host.account) {
            host.account->data = savedGame(40);  // the first save sends it whole: within a form's size
            auto first = client->save();
            loop.runUntil([&] { return !first.isPending(); });
            host.account->data["level7"]["score"] = 5000;
            auto typical = client->save();
            loop.runUntil([&] { return !typical.isPending(); });
            std::lock_guard lock(server.mutex);
            curlBody = server.lastSaveBody;
        }
        curl_easy_setopt(curl, CURLOPT_URL, curlUrl.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, curlBody.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    }
    ~LoopbackSave() {
        curl_easy_cleanup(curl);
        lib::Http::setSender({});
    }
};

void saveRoundTrip(benchmark::State& state, const std::filesystem::path& base) {
    LoopbackSave s(base);
    double saveMs = 0;
    double saveCpuMs = 0;  // the loop thread's own work in a save, which a loaded machine does not inflate
    double curlMs = 0;
    int round = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (curl_easy_perform(s.curl) != CURLE_OK) state.SkipWithError("curl POST failed");
        curlMs += msSince(start);

        if (!s.host.account) {
            state.SkipWithError("not connected");
            break;
        }
        s.host.account->data["level7"]["score"] = 5000 + ++round;
        start = Clock::now();
        const double cpuStart = threadCpuMs();
        auto saved = s.client->save();
        saved.always([&] { s.loop.loop.quit(); });
        if (saved.isPending()) s.loop.loop.run();  // sleeps until the reply wakes it
        saveCpuMs += threadCpuMs() - cpuStart;
        saveMs += msSince(start);
        if (!saved.isFulfilled()) {
            const lib::Value& why = saved.result();
            state.SkipWithError(("save failed: " + (why.isJson() ? why.json().dump() : why.toString())).c_str());
            break;
        }
    }
    state.counters["save_ms"] = saveMs / static_cast<double>(state.iterations());
    state.counters["save_loop_cpu_ms"] = saveCpuMs / static_cast<double>(state.iterations());
    state.counters["curl_ms"] = curlMs / static_cast<double>(state.iterations());
    state.counters["vs_curl"] = curlMs > 0 ? saveMs / curlMs : 0;
}

void BM_SaveRoundTripStoresOnDisk(benchmark::State& state) { saveRoundTrip(state, ::testing::TempDir()); }
BENCHMARK(BM_SaveRoundTripStoresOnDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveRoundTripStoresInMemory(benchmark::State& state) { saveRoundTrip(state, "/dev/shm"); }
BENCHMARK(BM_SaveRoundTripStoresInMemory)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What one local save costs the loop thread: the account record's JSON, its text and the
// hand-over to the writer; the longest of all rounds is the hitch a frame could see.
void BM_LoopTimeInTheStorePerSave(benchmark::State& state) {
    testing_support::ClientHarness h(::testing::TempDir());
    h.member().data = savedGame(static_cast<int>(state.range(0)));
    double longest = 0;
    double longestCpu = 0;
    double total = 0;
    int round = 0;
    for (auto _ : state) {
        h.member().data["level7"]["score"] = ++round;
        const double cpuStart = threadCpuMs();
        const auto start = Clock::now();
        const bool queued = h.client->localSave();
        const double spent = msSince(start);
        const double cpuSpent = threadCpuMs() - cpuStart;
        longest = std::max(longest, spent);
        longestCpu = std::max(longestCpu, cpuSpent);
        total += spent;
        if (!queued) state.SkipWithError("local save refused");
        // Let the writer keep up, as the frames between two saves do, outside the timing.
        state.PauseTiming();
        platform::drainBackgroundWrites();
        state.ResumeTiming();
    }
    state.counters["loop_max_ms"] = longest;
    state.counters["loop_max_cpu_ms"] = longestCpu;
    state.counters["loop_mean_ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoopTimeInTheStorePerSave)->Arg(100)->Arg(1'000)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
