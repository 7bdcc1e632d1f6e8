#include "platform/audio/sdl_mixer_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/audio/mp3_info.hpp"
#include "platform/runtime/event_loop.hpp"

namespace platform {

class SdlChannel;

struct SdlMixerAudio::State {
    EventLoop* loop = nullptr;
    AudioLog log;
    int frequency = 0;
    int outputChannels = 0;
    int bytesPerFrame = 0;
    // Mixer channel -> the sound that holds it, until the loop has heard that it finished.
    std::vector<std::shared_ptr<SdlChannel>> occupants;
    bool open = true;

    void finished(int index);
};

namespace {

// SDL_mixer calls its channel-finished hook with the channel number only, from its own thread
// (or from inside Mix_HaltChannel). This is the one open mixer's way back to the loop; it
// exists exactly while that mixer is open, and its lock is never held while calling the mixer.
struct FinishedRoute {
    std::mutex mutex;
    EventLoop* loop = nullptr;
    std::weak_ptr<SdlMixerAudio::State> state;
};
FinishedRoute& finishedRoute() {
    static FinishedRoute route;
    return route;
}

void onChannelFinished(int index) {
    FinishedRoute& route = finishedRoute();
    std::lock_guard<std::mutex> lock(route.mutex);
    if (!route.loop) return;
    route.loop->post([weak = route.state, index] {
        if (auto state = weak.lock()) state->finished(index);
    });
}

Uint8 panLeft(double pan) { return static_cast<Uint8>(std::lround(255 * std::clamp(1 - pan, 0.0, 1.0))); }
Uint8 panRight(double pan) { return static_cast<Uint8>(std::lround(255 * std::clamp(1 + pan, 0.0, 1.0))); }

void applyTransform(int index, const SoundTransform& t) {
    Mix_Volume(index, static_cast<int>(std::lround(std::clamp(t.volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
    // Full volume on both sides unregisters the panning effect.
    Mix_SetPanning(index, panLeft(t.pan), panRight(t.pan));
}

}

class SdlChannel final : public AudioChannel {
public:
    SdlChannel(std::weak_ptr<SdlMixerAudio::State> state, int index, std::shared_ptr<const AudioClip> clip,
               Mix_Chunk* ownedView)
        : m_state(std::move(state)), m_index(index), m_clip(std::move(clip)), m_view(ownedView) {}
    ~SdlChannel() override {
        if (m_view) Mix_FreeChunk(m_view);
    }

    void stop() override {
        if (!m_playing) return;
        m_playing = false;
        auto state = m_state.lock();
        if (state && state->open) Mix_HaltChannel(m_index);  // its finished report frees the channel
    }
    bool isPlaying() const override { return m_playing; }
    void setSoundTransform(const SoundTransform& transform) override {
        m_transform = transform;
        auto state = m_state.lock();
        if (m_playing && state && state->open) applyTransform(m_index, transform);
    }

    void setTransformField(const SoundTransform& transform) { m_transform = transform; }
    void markStarted() { m_playing = true; }
    // The mixer said the channel is done: a sound that was not stopped completes.
    void finished() {
        if (!m_playing) return;
        m_playing = false;
        signalComplete.dispatch();
    }

private:
    std::weak_ptr<SdlMixerAudio::State> m_state;
    int m_index;
    std::shared_ptr<const AudioClip> m_clip;  // the samples the mixer reads
    Mix_Chunk* m_view;                        // a view into the clip for a later start, or null
    bool m_playing = false;
};

namespace {

class SdlClip final : public AudioClip, public std::enable_shared_from_this<SdlClip> {
public:
    SdlClip(std::weak_ptr<SdlMixerAudio::State> state, Mix_Chunk* chunk, double lengthMs)
        : m_state(std::move(state)), m_chunk(chunk), m_lengthMs(lengthMs) {}
    ~SdlClip() override { Mix_FreeChunk(m_chunk); }

    double lengthMs() const override { return m_lengthMs; }

    std::shared_ptr<AudioChannel> play(double startMs, int loops, const SoundTransform& transform) override {
        auto state = m_state.lock();
        if (!state || !state->open || startMs < 0 || startMs >= m_lengthMs || loops < 0) return nullptr;
        int index = freeChannel(*state);
        if (index < 0) return nullptr;
        Mix_Chunk* view = nullptr;
        Mix_Chunk* chunk = m_chunk;
        if (startMs > 0) {
            // A later start is a chunk over the rest of the samples (no copy); loops repeat
            // from that point, as they should.
            const auto frame = static_cast<Uint32>(startMs * state->frequency / 1000.0);
            const Uint32 offset = frame * static_cast<Uint32>(state->bytesPerFrame);
            if (offset >= m_chunk->alen) return nullptr;
            view = Mix_QuickLoad_RAW(m_chunk->abuf + offset, m_chunk->alen - offset);
            if (!view) return nullptr;
            chunk = view;
        }
        auto channel = std::make_shared<SdlChannel>(m_state, index, shared_from_this(), view);
        channel->setTransformField(transform);
        applyTransform(index, transform);
        if (Mix_PlayChannel(index, chunk, loops) < 0) {
            if (state->log) state->log(std::string("play: ") + Mix_GetError());
            return nullptr;
        }
        channel->markStarted();
        state->occupants[static_cast<std::size_t>(index)] = channel;
        return channel;
    }

private:
    // A channel that no sound holds, growing the mixer's set up to kMaxChannels; -1 when full.
    static int freeChannel(SdlMixerAudio::State& state) {
        auto& occupants = state.occupants;
        auto it = std::find(occupants.begin(), occupants.end(), nullptr);
        if (it != occupants.end()) return static_cast<int>(it - occupants.begin());
        if (occupants.size() >= static_cast<std::size_t>(SdlMixerAudio::kMaxChannels)) return -1;
        const auto grown = std::min<std::size_t>(occupants.size() * 2, SdlMixerAudio::kMaxChannels);
        Mix_AllocateChannels(static_cast<int>(grown));
        const auto index = static_cast<int>(occupants.size());
        occupants.resize(grown);
        return index;
    }

    std::weak_ptr<SdlMixerAudio::State> m_state;
    Mix_Chunk* m_chunk;
    double m_lengthMs;
};

}

void SdlMixerAudio::State::finished(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= occupants.size()) return;
    std::shared_ptr<SdlChannel> channel = std::move(occupants[static_cast<std::size_t>(index)]);
    occupants[static_cast<std::size_t>(index)] = nullptr;
    if (channel) channel->finished();
}

std::variant<std::shared_ptr<SdlMixerAudio>, std::string> SdlMixerAudio::open(EventLoop& loop, AudioLog log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio: ") + SDL_GetError();
    {
        std::lock_guard<std::mutex> lock(finishedRoute().mutex);
        if (finishedRoute().loop) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return std::string("the mixer is already open");
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    std::string driverName = driver ? driver : "";
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        std::string error = std::string("no MP3 decoder: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return error;
    }
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        std::string error = std::string("no audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return error;
    }
    auto state = std::make_shared<State>();
    state->loop = &loop;
    state->log = std::move(log);
    Uint16 format = 0;
    Mix_QuerySpec(&state->frequency, &format, &state->outputChannels);
    state->bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * state->outputChannels;
    state->occupants.resize(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)));
    {
        std::lock_guard<std::mutex> lock(finishedRoute().mutex);
        finishedRoute().loop = &loop;
        finishedRoute().state = state;
    }
    Mix_ChannelFinished(onChannelFinished);
    return std::shared_ptr<SdlMixerAudio>(new SdlMixerAudio(std::move(state), std::move(driverName)));
}

SdlMixerAudio::SdlMixerAudio(std::shared_ptr<State> state, std::string driver)
    : m_state(std::move(state)), m_driver(std::move(driver)) {}

SdlMixerAudio::~SdlMixerAudio() {
    // No more reports (the hook is unset under the mixer's lock), then everything silent.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    {
        std::lock_guard<std::mutex> lock(finishedRoute().mutex);
        finishedRoute().loop = nullptr;
        finishedRoute().state.reset();
    }
    m_state->open = false;
    m_state->occupants.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::variant<std::shared_ptr<AudioClip>, std::string> SdlMixerAudio::decode(std::span<const std::uint8_t> bytes) {
    // The frame headers first: a file that is not an MP3, or far too long, never reaches
    // the decoder, which only sees the frames counted.
    auto info = Mp3Info::read(bytes);
    if (auto* error = std::get_if<std::string>(&info)) return *error;
    const std::size_t size = std::get<Mp3Info>(info).audioEnd;
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::string("sound file too large");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(size));
    if (!rw) return std::string("decode: ") + SDL_GetError();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) return std::string("decode: ") + Mix_GetError();
    const double lengthMs = 1000.0 * chunk->alen / (static_cast<double>(m_state->bytesPerFrame) * m_state->frequency);
    return std::make_shared<SdlClip>(m_state, chunk, lengthMs);
}

std::size_t SdlMixerAudio::playingCount() const {
    return static_cast<std::size_t>(std::count_if(m_state->occupants.begin(), m_state->occupants.end(),
                                                  [](const auto& c) { return c && c->isPlaying(); }));
}

void SdlMixerAudio::stopAll() {
    auto occupants = m_state->occupants;
    for (auto& channel : occupants) {
        if (channel) channel->stop();
    }
}

}
