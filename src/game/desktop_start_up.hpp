#pragma once
// The one start-up of the desktop game: the app, the end-to-end tests, the benchmarks and the
// tools build the game object here, so they all boot what the player runs. What differs
// between them comes in as platform pieces: the loop and its tweens, the stage (a window or a
// fake), the renderers (none: a headless display), the fonts, the sound output, the window's
// keys, and the hooks for opening a web address and for quitting.
//
//   startDesktopGame ─ loop settings (packaged folder, storage folder) ─ new CMain
//     ─ packaged background and spinner ─ keys, URL opener, boot handler
//     ─ hub: desktop device (quit hook), network, configuration over the packaged files
//     ─ CAssets on the renderers ─ [REST client] ─ init on the folder chain ─ ready
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "lib/promise/promise.hpp"
#include "platform/signals/signal.hpp"

namespace platform {
class AppStage;
class Audio;
class EventLoop;
class FontRegistry;
class QuadRenderer;
class TweenManager;
namespace scene {
class SceneRenderer;
}
}

namespace game {

class CMain;

// What the player chooses for a start (command line, environment).
struct DesktopSettings {
    // The REST base of the game server; empty: the stand-alone server client, offline.
    std::string restUrl;
    // The packaged folder the game reads.
    std::filesystem::path assets;
    // Where the profile and the caches go; empty: the default storage directory.
    std::filesystem::path storage;
};

// The platform pieces of a start. The references must outlive every game object started on them.
struct DesktopContext {
    platform::EventLoop& loop;
    platform::TweenManager& tweens;
    platform::AppStage& stage;
    std::shared_ptr<platform::FontRegistry> fonts;
    // Both null: a headless display (tests, benchmarks, tools).
    platform::QuadRenderer* quads = nullptr;
    platform::scene::SceneRenderer* scene = nullptr;
    // None: sounds are decoded for the silent output.
    std::shared_ptr<platform::Audio> audio = nullptr;
    // The window's game keys (the arrows steer); none: touches only.
    platform::Signal<int, bool>* keys = nullptr;
    // Opens a web address; none: the system's browser (http and https only).
    std::function<void(const std::string&)> openUrl = nullptr;
    // Ends the app when the game asks to exit; none: the exit does nothing.
    std::function<void()> quit = nullptr;
};

struct DesktopStart {
    std::shared_ptr<CMain> game;
    // Fulfilled once the boot finished and ready() ran; rejected with the boot's reason.
    lib::Promise booted;
};

// The packaged fonts of `assets` ("fonts/"), as every start registers them; a missing folder
// is logged and leaves the system's fonts.
std::shared_ptr<platform::FontRegistry> desktopFonts(const std::filesystem::path& assets);

// Starts decoding, on the current loop's picture decoder, the packaged pictures a start
// draws first (the splash's background and spinner, the atlases, the sky box), so that they
// are ready by the time the boot asks for them; the program calls it before it makes its
// window. Nothing changes when it is not called.
void prefetchDesktopPictures(const std::filesystem::path& assets);

// Sets the loop's settings of `settings` and starts a new game object on `context`:
// `bootHandler` is what a reboot runs; `beforeInit` (tests) sees the object before its boot.
// The caller owns the object; when it goes before the boot ends, ready() never runs.
DesktopStart startDesktopGame(const DesktopSettings& settings, const DesktopContext& context,
                              std::function<void()> bootHandler,
                              const std::function<void(CMain&)>& beforeInit = nullptr);

}
