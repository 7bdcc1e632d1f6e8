#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio.hpp"

namespace lib {

class Assets;
class Logger;

// Plays, by name, the sounds the asset cache has loaded, and remembers each name's playing
// channel so that a name can be asked about and stopped. Switching a group off silences it:
// everything playing stops, and later plays start at volume 0 (a silent play still counts as
// playing until it ends). The sound service owns its two groups (effects and music); channel
// completions arrive on the loop's thread.
class SoundGroup {
public:
    // The loop count of the music: repeats without end, as far as a player can tell.
    static constexpr int kLoopForever = 99999;

    // `assets` is not owned and outlives the group.
    explicit SoundGroup(Assets& assets);
    // Stops what the group still plays: a group that is gone has no one to stop its sounds.
    ~SoundGroup();
    SoundGroup(const SoundGroup&) = delete;
    SoundGroup& operator=(const SoundGroup&) = delete;

    // The loaded sound `name`, `startTimeMs` into it, `loops` more times; the caller's
    // transform has its volume multiplied by the group's. Null (with a warning) when the sound
    // is not loaded or no channel is free.
    std::shared_ptr<platform::AudioChannel> play(const std::string& name, double startTimeMs = 0, int loops = 0,
                                                 std::optional<platform::SoundTransform> transform = std::nullopt);
    std::shared_ptr<platform::AudioChannel> loop(const std::string& name, double startTimeMs = 0,
                                                 std::optional<platform::SoundTransform> transform = std::nullopt);
    // Loads the sound through the cache first; a failed load plays nothing and says nothing.
    void loadAndPlay(const std::string& name, double startTimeMs = 0, int loops = 0,
                     std::optional<platform::SoundTransform> transform = std::nullopt);
    void loadAndLoop(const std::string& name, double startTimeMs = 0,
                     std::optional<platform::SoundTransform> transform = std::nullopt);

    // A channel of the name is recorded: started, and neither ended nor stopped.
    bool isPlaying(const std::string& name) const;
    // The name's recorded channel (the latest one started), or null.
    std::shared_ptr<platform::AudioChannel> channelOf(const std::string& name) const;
    // Stops every channel of the name (an older one it overlapped included) and forgets them.
    void stop(const std::string& name);
    // Stops every channel the group started and has not seen end.
    void stopAll();

    bool enabled() const { return m_enabled; }
    // Off stops everything; on changes nothing already playing.
    void setEnabled(bool enabled);

    // Channels started and not yet ended or stopped, overlapping ones included.
    std::size_t channelCount() const { return m_playingNames.size(); }

    // The group's own volume, multiplied into every play.
    platform::SoundTransform soundTransform;
    // What a switched-off group plays with.
    platform::SoundTransform soundMutedTransform{0, 0};

private:
    struct Started {
        std::string name;
        std::shared_ptr<platform::AudioChannel> channel;
        platform::SignalConnection completion = 0;
    };

    void onComplete(platform::AudioChannel* channel);
    void forget(std::map<platform::AudioChannel*, Started>::iterator it, bool stopIt);
    Logger& log() const;

    Assets& m_assets;
    // The channel most recently started for each name and not yet ended or stopped.
    std::map<std::string, platform::AudioChannel*> m_playing;
    // Every channel started and not yet ended or stopped, with its name.
    std::map<platform::AudioChannel*, Started> m_playingNames;
    bool m_enabled = true;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
