/*
 * Keeps two sound groups in step with the player's stored switches and turns taps into clicks.
 * init() has to come first: it opens the store and makes the groups, and without them the play and
 * switch methods do nothing. mute() changes the groups but not the store, which is how unmute()
 * can read the settings back. The setters go the other way, from group to store to signal.
 */
#include "lib/sound/mini_game_sound.hpp"

#include "lib/log/log.hpp"
#include "lib/utils/math_utils.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/touch_listener.hpp"
#include "platform/display/display_object_container.hpp"

namespace lib {

// Defined here with the destructor because the header only declares TouchListener, and unique_ptr
// needs the complete type to delete it.
MiniGameSound::MiniGameSound() = default;

MiniGameSound::~MiniGameSound() = default;

Logger& MiniGameSound::log() const { return Log::use("MiniGameSound"); }

void MiniGameSound::init(Assets& assets) {
    m_shared.emplace("sounds");
    // Defaults go in for missing keys only, so a stored false survives.
    for (const char* key : {"fx", "bg"}) {
        if (!m_shared->data.contains(key)) m_shared->data[key] = true;
    }
    m_fx = std::make_unique<SoundGroup>(assets);
    m_bg = std::make_unique<SoundGroup>(assets);
    m_fx->setEnabled(stored("fx"));
    m_bg->setEnabled(stored("bg"));
}

bool MiniGameSound::stored(const char* key) const {
    // A setting that is not a Boolean (a damaged store) counts as on, the first start's value.
    if (!m_shared) return true;
    auto it = m_shared->data.find(key);
    // For example, {"fx": false, "bg": 1} gives effects off and music on.
    return it == m_shared->data.end() || !it->is_boolean() || it->get<bool>();
}

void MiniGameSound::setupDisplay(platform::DisplayObject& displayRoot) {
    m_touchListener = std::make_unique<TouchListener>(&displayRoot);
    // Capturing this is sound because the service owns the listener and cannot be copied.
    m_touchListener->click = [this] { onClick(); };
    registerClickClass(classOf<Button>());
}

void MiniGameSound::registerClickClass(ClickClass isInstance) { m_clickClasses.push_back(std::move(isInstance)); }

void MiniGameSound::mute() {
    if (m_fx) m_fx->setEnabled(false);
    if (m_bg) m_bg->setEnabled(false);
}

void MiniGameSound::unmute() {
    // Starting from off makes each comparison below true exactly when the stored setting is on.
    // With fx true and bg false, fx is switched on and signals true, even if it was on before the
    // call, while bg stays off and sends nothing.
    mute();
    // init() makes both groups together, so this one check covers m_bg too.
    if (!m_fx) return;
    const bool fx = stored("fx");
    if (m_fx->enabled() != fx) {
        m_fx->setEnabled(fx);
        signalFxChanged.dispatch(fx);
    }
    const bool bg = stored("bg");
    if (m_bg->enabled() != bg) {
        m_bg->setEnabled(bg);
        signalBgChanged.dispatch(bg);
    }
}

bool MiniGameSound::fxEnabled() const { return m_fx ? m_fx->enabled() : stored("fx"); }
bool MiniGameSound::bgEnabled() const { return m_bg ? m_bg->enabled() : stored("bg"); }

void MiniGameSound::setFxEnabled(bool enabled) {
    // An unchanged value stops here, without a store write or a signal.
    if (!m_fx || m_fx->enabled() == enabled) return;
    // The group is switched first because save() reads the switches from the groups; the signal
    // comes last, so its handlers find the new value in place and the save already attempted.
    m_fx->setEnabled(enabled);
    save();
    signalFxChanged.dispatch(enabled);
}

void MiniGameSound::setBgEnabled(bool enabled) {
    if (!m_bg || m_bg->enabled() == enabled) return;
    m_bg->setEnabled(enabled);
    save();
    signalBgChanged.dispatch(enabled);
}

void MiniGameSound::save() {
    if (!m_shared) return;
    m_shared->data["fx"] = fxEnabled();
    m_shared->data["bg"] = bgEnabled();
    // A store that cannot be written is logged by LocalData; the setting lasts until the app ends.
    (void)m_shared->save();
}

std::shared_ptr<platform::AudioChannel> MiniGameSound::playRandomFX(std::span<const std::string_view> names,
                                                                    std::optional<platform::SoundTransform> transform) {
    // An empty list must stop here, or the upper bound below would be -1. Three names give the
    // bounds 0 and 2.
    if (!m_fx || names.empty()) return nullptr;
    const auto pick = MathUtils::randomInt(0, static_cast<std::int32_t>(names.size()) - 1);
    return m_fx->play(std::string(names[static_cast<std::size_t>(pick)]), 0, 0, transform);
}

std::shared_ptr<platform::AudioChannel> MiniGameSound::playOnceFX(const std::string& name,
                                                                  std::optional<platform::SoundTransform> transform) {
    if (!m_fx || m_fx->isPlaying(name)) return nullptr;
    return m_fx->play(name, 0, 0, transform);
}

void MiniGameSound::onClick() {
    const platform::TouchEvent* event = m_touchListener ? m_touchListener->event() : nullptr;
    if (!event) return;
    // The tapped object is often a part of a button, such as its label, so its ancestors are tried
    // up to the root. The first match returns, which gives one click even for a button inside
    // another.
    for (const platform::DisplayObject* o = event->target(); o; o = o->parent()) {
        for (const ClickClass& isInstance : m_clickClasses) {
            if (isInstance(*o)) {
                playClick();
                return;
            }
        }
    }
}

// Reached only without an override: it logs a warning and plays nothing.
void MiniGameSound::playClick() { log().warn("playClick: Abstract"); }

}
