/*
 * Plays sounds as timers: decoding reads only the MP3 headers for a length, and starting a clip
 * arms a timeout for the time it would take to hear. The shared state's list owns the running
 * channels, while timers and channels point back weakly, so no reference cycle forms. A channel
 * leaves that list through a stop, which cancels the timer, or through the timer firing, which
 * also dispatches completion.
 */
#include "platform/audio/silent_audio.hpp"

#include <algorithm>
#include <vector>

#include "platform/audio/mp3_info.hpp"
#include "platform/runtime/event_loop.hpp"

namespace platform {

struct SilentAudio::State {
    EventLoop* loop = nullptr;
    std::vector<std::shared_ptr<AudioChannel>> playing;

    EventLoop& eventLoop() const { return loop ? *loop : EventLoop::current(); }
    void forget(const AudioChannel* channel) {
        std::erase_if(playing, [channel](const std::shared_ptr<AudioChannel>& c) { return c.get() == channel; });
    }
};

namespace {

class SilentChannel final : public AudioChannel {
public:
    SilentChannel(std::weak_ptr<SilentAudio::State> state, const SoundTransform& transform)
        : m_state(std::move(state)) {
        m_transform = transform;
    }
    // The clip calling this owns the state, so the lock succeeds. The timer holds the channel
    // weakly; the list entry pushed last keeps the sound going after the caller drops its
    // reference.
    void start(std::shared_ptr<SilentChannel> self, double durationMs) {
        auto state = m_state.lock();
        m_timer = state->eventLoop().setTimeout(durationMs, [weak = std::weak_ptr<SilentChannel>(self)] {
            if (auto channel = weak.lock()) channel->complete();
        });
        // Remembered because, without a fixed loop, the current one may differ by the time of a
        // stop, and the timer must be cleared where it was set.
        m_loop = &state->eventLoop();
        m_playing = true;
        state->playing.push_back(std::move(self));
    }
    void stop() override {
        if (!m_playing) return;
        m_playing = false;
        m_loop->clearTimeout(m_timer);
        // This can release the last reference to the channel, so no member may be used after it.
        if (auto state = m_state.lock()) state->forget(this);
    }
    bool isPlaying() const override { return m_playing; }
    void setSoundTransform(const SoundTransform& transform) override { m_transform = transform; }

private:
    void complete() {
        if (!m_playing) return;
        // Cleared before the dispatch, so a listener that calls stop() changes nothing.
        m_playing = false;
        std::shared_ptr<AudioChannel> keep;  // the backend's reference, held through the dispatch
        if (auto state = m_state.lock()) {
            auto it = std::find_if(state->playing.begin(), state->playing.end(),
                                   [this](const std::shared_ptr<AudioChannel>& c) { return c.get() == this; });
            if (it != state->playing.end()) keep = *it;
            state->forget(this);
        }
        signalComplete.dispatch();
    }

    std::weak_ptr<SilentAudio::State> m_state;
    EventLoop* m_loop = nullptr;
    EventLoop::TimerId m_timer = 0;
    bool m_playing = false;
};

class SilentClip final : public AudioClip {
public:
    // The clip keeps the backend's state: a sound decoded by a backend that is gone still plays.
    SilentClip(std::shared_ptr<SilentAudio::State> state, double lengthMs)
        : m_state(std::move(state)), m_lengthMs(lengthMs) {}
    double lengthMs() const override { return m_lengthMs; }
    std::shared_ptr<AudioChannel> play(double startMs, int loops, const SoundTransform& transform) override {
        if (startMs < 0 || startMs >= m_lengthMs || loops < 0) return nullptr;
        // Each repeat restarts at startMs: a 1000 ms clip from 250 with 2 loops lasts 750 * 3 =
        // 2250 ms. Adding 1 as a double keeps a huge loop count from overflowing int.
        const double durationMs = (m_lengthMs - startMs) * (static_cast<double>(loops) + 1);
        auto channel = std::make_shared<SilentChannel>(m_state, transform);
        channel->start(channel, durationMs);
        return channel;
    }

private:
    std::shared_ptr<SilentAudio::State> m_state;
    double m_lengthMs;
};

}

SilentAudio::SilentAudio(EventLoop* loop) : m_state(std::make_shared<State>()) { m_state->loop = loop; }

SilentAudio::~SilentAudio() { stopAll(); }

std::variant<std::shared_ptr<AudioClip>, std::string> SilentAudio::decode(std::span<const std::uint8_t> bytes) {
    auto info = Mp3Info::read(bytes);
    if (auto* error = std::get_if<std::string>(&info)) return *error;
    return clipOfLength(std::get<Mp3Info>(info).lengthMs());
}

std::shared_ptr<AudioClip> SilentAudio::clipOfLength(double lengthMs) {
    return std::make_shared<SilentClip>(m_state, lengthMs);
}

std::size_t SilentAudio::playingCount() const { return m_state->playing.size(); }

void SilentAudio::stopAll() {
    // Iterates over a copy, since each stop erases from the list.
    auto playing = m_state->playing;
    for (auto& channel : playing) channel->stop();
}

}
