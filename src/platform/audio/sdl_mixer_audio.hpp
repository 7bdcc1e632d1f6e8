#pragma once
#include <memory>
#include <string>
#include <variant>

#include "platform/audio/audio.hpp"

namespace platform {

class EventLoop;

// SDL2_mixer on SDL's audio device: MP3s decoded once into the device's sample format, up to
// kMaxChannels sounds at once, each with its own volume and pan. The mixer's thread reports a
// finished channel through the loop's inbox; the completion signal then runs on the loop's
// thread. A mixer channel stays taken until that report has been handled, so a late report
// can never end a newer sound on the same channel.
// One mixer per process (SDL_mixer's own limit): a second open fails while the first is open.
class SdlMixerAudio final : public Audio {
public:
    static constexpr int kChannels = 32;
    static constexpr int kMaxChannels = 64;

    // Opens SDL's audio subsystem and the mixer (44.1 kHz stereo); why not, when it cannot.
    // `loop` receives the completions and must outlive the backend.
    static std::variant<std::shared_ptr<SdlMixerAudio>, std::string> open(EventLoop& loop, AudioLog log = {});
    ~SdlMixerAudio() override;

    const char* backendName() const override { return "sdl_mixer"; }
    std::variant<std::shared_ptr<AudioClip>, std::string> decode(std::span<const std::uint8_t> bytes) override;
    std::size_t playingCount() const override;
    void stopAll() override;

    // The SDL audio driver in use ("dummy" under CI).
    const std::string& driverName() const { return m_driver; }

    struct State;

private:
    SdlMixerAudio(std::shared_ptr<State> state, std::string driver);

    std::shared_ptr<State> m_state;
    std::string m_driver;
};

}
