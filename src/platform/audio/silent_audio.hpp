#pragma once
#include <memory>

#include "platform/audio/audio.hpp"

namespace platform {

// The backend without a device: sounds are checked and measured from their MP3 frame headers
// (Mp3Info), and a channel ends, with its completion, when the sound's length (times its
// plays) has passed on the event loop's clock. So tests on a manual clock, and a machine
// without sound, see the same starts, ends and volumes as a player would hear.
class SilentAudio final : public Audio {
public:
    // `loop` runs the end timers; none: the loop current when each sound starts.
    explicit SilentAudio(EventLoop* loop = nullptr);
    ~SilentAudio() override;

    const char* backendName() const override { return "silent"; }
    std::variant<std::shared_ptr<AudioClip>, std::string> decode(std::span<const std::uint8_t> bytes) override;
    std::size_t playingCount() const override;
    void stopAll() override;

    // A clip of a given length, for tests that need no file.
    std::shared_ptr<AudioClip> clipOfLength(double lengthMs);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}
