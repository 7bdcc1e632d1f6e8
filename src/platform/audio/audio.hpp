#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/signals/signal.hpp"

namespace platform {

class AudioChannel;
class EventLoop;

// How loud and where: volume 0 (silent) to 1 (as recorded), pan -1 (left) to 1 (right).
struct SoundTransform {
    double volume = 1;
    double pan = 0;
};

// A decoded sound, ready to play on the backend that decoded it. Shared: the asset cache keeps
// one reference and every channel playing it another, so a sound outlives its cache entry for
// as long as it is heard.
class AudioClip {
public:
    virtual ~AudioClip() = default;
    virtual double lengthMs() const = 0;
    // Starts the sound `startMs` into it and plays it `loops` more times from that point. Null
    // when the backend refuses (no channel free, start past the end, backend closed).
    virtual std::shared_ptr<AudioChannel> play(double startMs = 0, int loops = 0,
                                               const SoundTransform& transform = {}) = 0;
};

// One sound playing. The backend keeps the channel alive until it ends, so a caller may drop
// its reference and still hear the sound to its end.
class AudioChannel {
public:
    virtual ~AudioChannel() = default;
    // Silences the channel at once; no completion follows. A second stop does nothing.
    virtual void stop() = 0;
    // Between the start and the end (or the stop).
    virtual bool isPlaying() const = 0;
    const SoundTransform& soundTransform() const { return m_transform; }
    virtual void setSoundTransform(const SoundTransform& transform) = 0;

    // Once, on the event loop's thread, when the sound has played to its end by itself.
    Signal<> signalComplete;

protected:
    SoundTransform m_transform;
};

using AudioLog = std::function<void(std::string_view message)>;

// The app's sound output. Two backends: SDL2_mixer (sdl_mixer_audio.hpp) and a silent one
// (silent_audio.hpp) that keeps the same timing without a device. Everything but the mixer's
// own thread runs on the event loop's thread; completions reach the loop through its inbox.
class Audio {
public:
    virtual ~Audio() = default;
    virtual const char* backendName() const = 0;
    // An encoded sound file (MP3) made playable, or why it cannot be.
    virtual std::variant<std::shared_ptr<AudioClip>, std::string> decode(std::span<const std::uint8_t> bytes) = 0;
    // Channels started and neither ended nor stopped.
    virtual std::size_t playingCount() const = 0;
    virtual void stopAll() = 0;
};

// The output the game plays through: SDL2_mixer on SDL's audio device (SDL_AUDIODRIVER picks
// the driver; "dummy" plays to nowhere in real time), or, when no device opens, the silent
// backend with one line in the log. Never fails. `loop` must outlive the output.
std::shared_ptr<Audio> openAudio(EventLoop& loop, const AudioLog& log = {});

}
