// The game-server client: requests per second through the whole client (lock, queue,
// difference, form, curl, a loopback REST server answering in AMF3, reply, local store), and
// the cost of the saved-data difference on a large saved game, alone and inside a save.
// The round trip of one POST against the same loopback server three ways: a plain blocking
// curl POST, the game's transport on a loop that sleeps until the reply wakes it, and a whole
// save through the client on that sleeping loop. The transport aims to stay within 1 ms of
// plain curl.
#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <optional>
#include <string>

#include "lib/communication/http.hpp"
#include "lib/minigames/client_harness.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/minigames/server_fixture.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/json_text.hpp"
#include "lib/utils/object_utils.hpp"
#include "platform/runtime/http_transport.hpp"
#include "support/game/rest_server.hpp"
#include "support/loopback_server.hpp"
#include "support/real_loop.hpp"

namespace {

using lib::Json;

Json largeGame(int keys) {
    Json data = Json::object();
    for (int i = 0; i < keys; ++i) {
        data["level" + std::to_string(i)] = Json{{"stars", i % 3 + 1}, {"score", 1000 + i * 37}, {"best", {i, i + 1}}};
    }
    return data;
}

void change(Json& data, int round) {
    data["level7"]["score"] = 5000 + round;
    data["tokens"] = round;
}

// The fake game server on loopback and a REST client booted and connected to it over the real
// transport, on a real loop; the stores live in memory where there is /dev/shm.
struct ConnectedClient {
    testing_support::RestServer server{1 << 30};
    testing_support::RealLoop loop;
    testing_support::TempStorage storage{"/dev/shm"};  // after the loop: a setting of it
    platform::HttpTransport transport{loop.loop};
    testing_support::FakeGame host;
    std::unique_ptr<lib::MiniGameServer> client;

    ConnectedClient() {
        lib::Http::useTransport(transport);
        client = testing_support::bootClient(host, std::make_unique<lib::MiniGameServer>(), server.http.url(""));
        auto connected = client->connection();
        loop.runUntil([&] { return !connected.isPending(); });
    }
    ~ConnectedClient() { lib::Http::setSender({}); }

    // Changes the saved game a little, as a round of play does, so that every save has a difference.
    void playRound() { change(host.account->data, ++round); }

    int round = 0;
};

void BM_RequestsPerSecondOnLoopback(benchmark::State& state) {
    ConnectedClient c;
    auto& loop = c.loop;
    auto& client = c.client;
    for (auto _ : state) {
        c.playRound();
        (void)client->addAction("/log", Json{{"type", "bench"}, {"quantity", 1}});
        auto saved = client->save();
        // Turns the loop without the test helper's pause between turns.
        while (saved.isPending()) loop.loop.runTurn();
        if (!saved.isFulfilled()) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RequestsPerSecondOnLoopback)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A loopback server that answers every POST with a short body, as a save's reply is.
testing_support::LoopbackServer::Routes echoRoutes() {
    return [](testing_support::LoopbackServer&, httplib::Server& s) {
        s.Post("/save", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    };
}
const std::string kSaveBody = "sid=bench&data=%7B%22level7%22%3A%7B%22score%22%3A5000%7D%7D&time=1700000000000";

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

void BM_PlainCurlPostOnLoopback(benchmark::State& state) {
    testing_support::LoopbackServer http(echoRoutes(), 1 << 30);
    const std::string url = http.url("/save");
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kSaveBody.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
    for (auto _ : state) {
        if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("curl POST failed");
    }
    curl_easy_cleanup(easy);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainCurlPostOnLoopback)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TransportPostOnLoopback(benchmark::State& state) {
    testing_support::LoopbackServer http(echoRoutes(), 1 << 30);
    testing_support::RealLoop loop;
    platform::HttpTransport transport(loop.loop);
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = http.url("/save");
    request.body = kSaveBody;
    for (auto _ : state) {
        std::optional<platform::HttpReply> reply;
        transport.send(request, [&](platform::HttpReply r) {
            reply = std::move(r);
            loop.loop.quit();
        });
        loop.loop.run();  // sleeps until the reply's post wakes it
        if (!reply || !reply->ok()) state.SkipWithError("transport POST failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TransportPostOnLoopback)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ClientSaveOnLoopbackSleepingLoop(benchmark::State& state) {
    ConnectedClient c;
    auto& loop = c.loop;
    auto& client = c.client;
    for (auto _ : state) {
        c.playRound();
        auto saved = client->save();
        saved.always([&] { loop.loop.quit(); });
        if (saved.isPending()) loop.loop.run();
        if (!saved.isFulfilled()) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClientSaveOnLoopbackSleepingLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The difference and its JSON text, as every save builds them.
void BM_DifferenceOfLargeGame(benchmark::State& state) {
    Json old = largeGame(static_cast<int>(state.range(0)));
    Json now = old;
    int round = 0;
    for (auto _ : state) {
        change(now, ++round);
        auto delta = lib::ObjectUtils::diff(old, now);
        benchmark::DoNotOptimize(delta ? lib::jsonText(*delta) : std::string());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DifferenceOfLargeGame)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// A whole save of the large game through the client on the scripted transport: the
// difference plus the copies, the form and the local store (in memory where /dev/shm is).
void BM_ClientSaveOfLargeGame(benchmark::State& state) {
    testing_support::ClientHarness h("/dev/shm");
    h.member().data = largeGame(static_cast<int>(state.range(0)));
    auto connected = h.client->connection();
    h.settle();
    int round = 0;
    for (auto _ : state) {
        change(h.member().data, ++round);
        auto saved = h.client->save();
        h.settle();
        if (!saved.isFulfilled()) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClientSaveOfLargeGame)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
