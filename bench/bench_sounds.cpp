// Loading every sound of the game from the packaged folder through the asset cache: read,
// check the MP3 frames and decode. On the SDL2_mixer backend (SDL's dummy driver unless one
// is set) that is the full decode to the mixer's samples; on the silent backend only the frame
// headers are read. Reports the time per full load of the 18 files and, as counters, the
// seconds of sound and the kilobytes read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/widgets/asset_source.hpp"
#include "lib/widgets/assets.hpp"
#include "platform/audio/sdl_mixer_audio.hpp"
#include "platform/audio/silent_audio.hpp"
#include "platform/runtime/clock.hpp"
#include "platform/runtime/event_loop.hpp"

namespace {

const std::vector<std::string> kSounds = {
    "sounds/bg_music_96kbps", "sounds/goal_96kbps", "sounds/whistle",    "sounds/cry",    "sounds/click",
    "sounds/coin_0",          "sounds/coin_1",      "sounds/coin_2",     "sounds/coin_3", "sounds/jump_fall",
    "sounds/jump_fall2",      "sounds/jump_fall3",  "sounds/jump_fall4", "sounds/fall",   "sounds/powerup2",
    "sounds/powerup_boots",   "sounds/magnet",      "sounds/slide_short"};

void loadAll(benchmark::State& state, const std::shared_ptr<platform::Audio>& audio, platform::EventLoop& loop) {
    double seconds = 0;
    for (auto _ : state) {
        lib::Assets assets(std::make_shared<lib::DirectoryAssetSource>(ZLM_ASSETS_DIR), nullptr, "", "",
                           std::make_shared<lib::SoundLoader>(audio));
        for (const auto& name : kSounds) assets.loadSound(name);
        loop.runUntilIdle();
        seconds = 0;
        for (const auto& name : kSounds) {
            auto sound = assets.getSound(name);
            if (!sound) {
                state.SkipWithError(("not loaded: " + name).c_str());
                return;
            }
            seconds += sound->lengthMs() / 1000;
        }
    }
    double kilobytes = 0;
    for (const auto& name : kSounds) {
        kilobytes += static_cast<double>(std::filesystem::file_size(std::string(ZLM_ASSETS_DIR) + "/" + name + ".mp3"));
    }
    state.counters["sound_s"] = seconds;
    state.counters["file_kB"] = kilobytes / 1024;
}

void BM_LoadEverySoundSilent(benchmark::State& state) {
    platform::ManualClock clock;
    platform::EventLoop loop(clock);
    platform::EventLoop::setCurrent(&loop);
    loadAll(state, std::make_shared<platform::SilentAudio>(&loop), loop);
    platform::EventLoop::setCurrent(nullptr);
}
BENCHMARK(BM_LoadEverySoundSilent)->Unit(benchmark::kMillisecond);

void BM_LoadEverySoundMixer(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::ManualClock clock;
    platform::EventLoop loop(clock);
    platform::EventLoop::setCurrent(&loop);
    auto opened = platform::SdlMixerAudio::open(loop);
    if (auto* error = std::get_if<std::string>(&opened)) {
        state.SkipWithError(error->c_str());
    } else {
        loadAll(state, std::get<std::shared_ptr<platform::SdlMixerAudio>>(opened), loop);
    }
    platform::EventLoop::setCurrent(nullptr);
}
BENCHMARK(BM_LoadEverySoundMixer)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
