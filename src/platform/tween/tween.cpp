/*
 * Turns property lists into channels, each with a start and an end value, and writes the value
 * between them to the target as time passes. The factories build the channels and hand them to the
 * constructor; render then fills in starts that were not given, eases the progress and passes it
 * to applyAt, which does the writing. The target is held by raw pointer, with a weak life token
 * beside it to tell whether it still exists.
 */
#include "platform/tween/tween.hpp"

#include <cstdio>

namespace platform {
namespace {

std::vector<Tween::Channel> channelsTo(const TweenProperties& to) {
    std::vector<Tween::Channel> channels;
    // The start of 0 is a placeholder: fromTo may replace it, otherwise render reads the real one
    // from the target.
    for (const auto& [name, value] : to) channels.push_back({name, 0, value, false});
    return channels;
}

std::shared_ptr<Tween> make(TweenTarget* target, double duration, std::vector<Tween::Channel> channels,
                            TweenOptions options) {
    return std::make_shared<Tween>(target, duration, std::move(channels), std::move(options));
}

}

Tween::Tween(TweenTarget* target, double durationSeconds, std::vector<Channel> channels, TweenOptions options)
    : Animation(durationSeconds, options.delaySeconds, options.repeat, options.yoyo, options.paused),
      m_target(target),
      m_targetLife(target ? target->lifeToken() : std::weak_ptr<const void>{}),
      m_channels(std::move(channels)),
      m_ease(options.ease) {
    onStart = std::move(options.onStart);
    onUpdate = std::move(options.onUpdate);
    onComplete = std::move(options.onComplete);
    if (!m_target && !m_channels.empty()) {
        std::fprintf(stderr, "[tween] properties given without a target; they are ignored\n");
        // With no channels left, the loops in render and applyAt do not run, so the null target is
        // not dereferenced.
        m_channels.clear();
    }
}

std::shared_ptr<Tween> Tween::to(TweenTarget* target, double durationSeconds, TweenProperties to,
                                 TweenOptions options) {
    return make(target, durationSeconds, channelsTo(to), std::move(options));
}

std::shared_ptr<Tween> Tween::from(TweenTarget* target, double durationSeconds, TweenProperties from,
                                   TweenOptions options) {
    std::vector<Channel> channels;
    for (const auto& [name, value] : from) {
        // The present value becomes the end: from y = 40 with the target at 100 runs 40 to 100.
        // Without a target or such a property, start and end are equal.
        double current = target ? target->tweenProperty(name).value_or(value) : value;
        channels.push_back({name, value, current, true});
    }
    auto tween = make(target, durationSeconds, std::move(channels), std::move(options));
    tween->applyAt(0);  // a "from" tween shows its start at once, also while it waits
    return tween;
}

std::shared_ptr<Tween> Tween::fromTo(TweenTarget* target, double durationSeconds, TweenProperties from,
                                     TweenProperties to, TweenOptions options) {
    std::vector<Channel> channels = channelsTo(to);
    // Channels come from `to`, so a name found just in `from` is ignored; if `from` repeats a
    // name, its last value wins.
    for (auto& channel : channels) {
        for (const auto& [name, value] : from) {
            if (name == channel.name) {
                channel.start = value;
                channel.fixedStart = true;
            }
        }
    }
    auto tween = make(target, durationSeconds, std::move(channels), std::move(options));
    tween->applyAt(0);
    return tween;
}

std::shared_ptr<Tween> Tween::delayedCall(double delaySeconds, std::function<void()> call) {
    TweenOptions options;
    options.delaySeconds = delaySeconds;
    options.onComplete = std::move(call);
    // The timer has no length of its own, so the delay is the whole wait and the call runs as its
    // completion callback.
    return make(nullptr, 0, {}, std::move(options));
}

bool Tween::animates(std::string_view property) const {
    for (const auto& channel : m_channels) {
        if (channel.name == property) return true;
    }
    return false;
}

void Tween::invalidate() { m_startsTaken = false; }

// The token expires with the target, so this can be asked without touching m_target's object.
bool Tween::alive() const { return !m_target || !m_targetLife.expired(); }

void Tween::render(double progress, double /*passSeconds*/) {
    // Starts are read once and kept for later passes, until invalidate clears the flag.
    if (!m_startsTaken) {
        m_startsTaken = true;
        for (auto& channel : m_channels) {
            if (channel.fixedStart) continue;
            auto value = m_target->tweenProperty(channel.name);
            if (!value) std::fprintf(stderr, "[tween] target has no property \"%s\"\n", channel.name.c_str());
            // A missing property gets its end as start, which keeps the channel's value constant.
            channel.start = value.value_or(channel.end);
        }
    }
    applyAt(applyEase(m_ease, progress));
}

void Tween::applyAt(double eased) {
    m_progress = eased;
    for (const auto& channel : m_channels) {
        // From 10 to 20, an eased 0.75 gives 17.5 and an overshooting 1.1 gives 21.
        m_target->setTweenProperty(channel.name, channel.start + (channel.end - channel.start) * eased);
    }
}

}
