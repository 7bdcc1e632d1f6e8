#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/sound/sound_group.hpp"
#include "lib/utils/local_data.hpp"
#include "platform/signals/signal.hpp"

namespace platform {
class DisplayObject;
}

namespace lib {

class Assets;
class Logger;
class TouchListener;

// The game object's sound service: effects (`fx`) and music (`bg`), each switched on or off by
// the player and kept in the local store "sounds" ({fx, bg}); everything muted while the app
// is in the background; a click for every tap that lands on a button. The game's sound list
// extends it with its names, volumes and the click itself (playClick).
//   game object boot: constructor → init(assets) → ... → setupDisplay(displayRoot)
//   background:       mute() on deactivation and at teardown, unmute() on activation
//   options dialog:   setFxEnabled / setBgEnabled → save + signalFxChanged / signalBgChanged
// Until init the service has no groups and plays nothing.
class MiniGameSound {
public:
    // Whether a display object is one of the classes whose taps click.
    using ClickClass = std::function<bool(const platform::DisplayObject&)>;
    template <class T>
    static ClickClass classOf() {
        return [](const platform::DisplayObject& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    }

    MiniGameSound();
    virtual ~MiniGameSound();
    MiniGameSound(const MiniGameSound&) = delete;
    MiniGameSound& operator=(const MiniGameSound&) = delete;

    // Makes both groups over the game's asset cache (not owned, outlives the service) and
    // switches each from the store, which is read here: a missing setting counts as on and is
    // written only by the next save.
    void init(Assets& assets);
    // Once the display is up: taps on `displayRoot` (not owned; the listener lets go when it
    // dies) play the click when they land on a button.
    void setupDisplay(platform::DisplayObject& displayRoot);
    // Appends a class whose instances, and everything inside them, click when tapped.
    void registerClickClass(ClickClass isInstance);

    // Both groups off, which stops everything; no save, no signal.
    void mute();
    // Back to the saved settings; each group switched back on sends its signal with true.
    void unmute();

    bool fxEnabled() const;
    bool bgEnabled() const;
    // A different value switches the group, saves both settings and signals the new value.
    void setFxEnabled(bool enabled);
    void setBgEnabled(bool enabled);

    // One name of the list in `fx`, each with equal chance (the runtime's random source, never
    // the run's seeded sequence); null for an empty list.
    std::shared_ptr<platform::AudioChannel> playRandomFX(
        std::span<const std::string_view> names, std::optional<platform::SoundTransform> transform = std::nullopt);
    // The name in `fx` unless a channel of it is still recorded; else null and nothing plays.
    std::shared_ptr<platform::AudioChannel> playOnceFX(
        const std::string& name, std::optional<platform::SoundTransform> transform = std::nullopt);

    // Null before init.
    SoundGroup* fx() const { return m_fx.get(); }
    SoundGroup* bg() const { return m_bg.get(); }

    platform::Signal<bool> signalFxChanged;
    platform::Signal<bool> signalBgChanged;

protected:
    // Writes both groups' switches into the store and saves it.
    void save();
    // The tap handler: walks up from the tapped object to the first registered class.
    void onClick();
    // Plays the click; the game's sound list overrides it.
    virtual void playClick();
    Logger& log() const;

private:
    bool stored(const char* key) const;

    std::unique_ptr<SoundGroup> m_fx;
    std::unique_ptr<SoundGroup> m_bg;
    std::vector<ClickClass> m_clickClasses;
    std::unique_ptr<TouchListener> m_touchListener;
    std::optional<LocalData> m_shared;
};

}
