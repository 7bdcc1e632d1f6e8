/*
 * Tries the real mixer first and, when opening it yields an error string instead of an object,
 * falls back to the silent backend, logging one line either way.
 */
#include "platform/audio/audio.hpp"

#include <iostream>

#include "platform/audio/sdl_mixer_audio.hpp"
#include "platform/audio/silent_audio.hpp"

namespace platform {

std::shared_ptr<Audio> openAudio(EventLoop& loop, const AudioLog& log) {
    auto write = [&log](std::string_view line) {
        if (log) {
            log(line);
        } else {
            std::cerr << "[audio] " << line << "\n";
        }
    };
    auto opened = SdlMixerAudio::open(loop, log);
    if (auto* mixer = std::get_if<std::shared_ptr<SdlMixerAudio>>(&opened)) {
        write("sound through SDL2_mixer on the \"" + (*mixer)->driverName() + "\" driver");
        return *mixer;
    }
    // A machine without a sound device still plays: every sound keeps its timing, unheard.
    write(std::get<std::string>(opened) + "; sounds play silently");
    // The loop is passed so that end timers run there, not on whichever loop is current.
    return std::make_shared<SilentAudio>(&loop);
}

}
