/*
 * Starts sounds by name and tracks their channels in two linked maps: one finds the newest channel
 * of a name, the other owns every channel still going. A start fills both maps. An entry leaves
 * either when the channel signals completion or when the group stops it, and both routes clear the
 * name only if it still points at that channel. Callbacks that may outlive the group hold a weak
 * reference to a member and do nothing once it has expired.
 */
#include "lib/sound/sound_group.hpp"

#include "lib/log/log.hpp"
#include "lib/widgets/assets.hpp"

namespace lib {

SoundGroup::SoundGroup(Assets& assets) : m_assets(assets) {}

SoundGroup::~SoundGroup() {
    *m_alive = false;
    stopAll();
}

Logger& SoundGroup::log() const { return Log::use("SoundGroup"); }

std::shared_ptr<platform::AudioChannel> SoundGroup::play(const std::string& name, double startTimeMs, int loops,
                                                         std::optional<platform::SoundTransform> transform) {
    std::shared_ptr<Sound> sound = m_assets.getSound(name);
    if (!sound) {
        log().warn("play: missing", name);
        return nullptr;
    }
    // The group's transform applies whole when the caller gives none. Otherwise only volumes
    // combine and the caller's pan wins: 0.5 in a group at 0.8 plays at 0.4. The muted transform
    // replaces either result.
    platform::SoundTransform used = soundTransform;
    if (transform) used = {transform->volume * soundTransform.volume, transform->pan};
    if (!m_enabled) used = soundMutedTransform;
    std::shared_ptr<platform::AudioChannel> channel = sound->play(startTimeMs, loops, used);
    if (!channel) {
        log().warn("play: channel is null", name);
        return nullptr;
    }
    // The raw pointer is a usable key because the map entry also holds a shared pointer, so the
    // address cannot be reused while the entry exists.
    platform::AudioChannel* key = channel.get();
    std::weak_ptr<bool> alive = m_alive;
    Started started{name, channel, 0};
    started.completion = channel->signalComplete.addOnce([this, alive, key] {
        if (!alive.expired()) onComplete(key);
    });
    // An earlier channel of the name plays on, but is no longer the name's channel.
    m_playing[name] = key;
    m_playingNames[key] = std::move(started);
    return channel;
}

std::shared_ptr<platform::AudioChannel> SoundGroup::loop(const std::string& name, double startTimeMs,
                                                         std::optional<platform::SoundTransform> transform) {
    return play(name, startTimeMs, kLoopForever, transform);
}

void SoundGroup::loadAndPlay(const std::string& name, double startTimeMs, int loops,
                             std::optional<platform::SoundTransform> transform) {
    // Stopping the name does not cancel a pending load. The sound still starts afterwards, under
    // whatever enabled state holds by then.
    std::weak_ptr<bool> alive = m_alive;
    m_assets.loadSound(name).then(
        [this, alive, name, startTimeMs, loops, transform](const Value&) {
            if (!alive.expired()) play(name, startTimeMs, loops, transform);
        },
        [](const Value&) {});
}

void SoundGroup::loadAndLoop(const std::string& name, double startTimeMs,
                             std::optional<platform::SoundTransform> transform) {
    loadAndPlay(name, startTimeMs, kLoopForever, transform);
}

bool SoundGroup::isPlaying(const std::string& name) const { return m_playing.count(name) != 0; }

std::shared_ptr<platform::AudioChannel> SoundGroup::channelOf(const std::string& name) const {
    auto named = m_playing.find(name);
    if (named == m_playing.end()) return nullptr;
    // `at` finds the entry because a name is only mapped to a channel that is also in
    // `m_playingNames`.
    return m_playingNames.at(named->second).channel;
}

void SoundGroup::onComplete(platform::AudioChannel* channel) {
    auto it = m_playingNames.find(channel);
    if (it == m_playingNames.end()) return;
    // Only the name's own channel clears the name: an older channel that ends after a newer
    // one started must not make the newer one look finished.
    auto named = m_playing.find(it->second.name);
    if (named != m_playing.end() && named->second == channel) m_playing.erase(named);
    m_playingNames.erase(it);
}

void SoundGroup::forget(std::map<platform::AudioChannel*, Started>::iterator it, bool stopIt) {
    // Moved out first, since erasing invalidates `it`; the local copy keeps the channel alive
    // until it has been stopped.
    Started started = std::move(it->second);
    m_playingNames.erase(it);
    auto named = m_playing.find(started.name);
    if (named != m_playing.end() && named->second == started.channel.get()) m_playing.erase(named);
    // Disconnected before stopping, so that a completion raised by `stop` cannot come back into
    // `onComplete`.
    started.channel->signalComplete.remove(started.completion);
    if (stopIt) started.channel->stop();
}

void SoundGroup::stop(const std::string& name) {
    for (auto it = m_playingNames.begin(); it != m_playingNames.end();) {
        // Taken before `forget` erases `it`; erasing from a map leaves other iterators valid.
        auto next = std::next(it);
        if (it->second.name == name) forget(it, true);
        it = next;
    }
}

void SoundGroup::stopAll() {
    while (!m_playingNames.empty()) forget(m_playingNames.begin(), true);
    m_playing.clear();
}

void SoundGroup::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) stopAll();
}

}
