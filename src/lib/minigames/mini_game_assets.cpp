/*
 * Keeps a mini game's assets and its 2D display in step with the app stage. Loads go through
 * m_assetFolder, which receives or asks for versioned names, and results are shared through maps
 * of finished and pending requests. init must run before setup, because it attaches the stage and
 * measures the sizes the display is built with; the display root follows on a later loop tick.
 * From then on drawDisplayFrame draws while the display runs, and the stage's activate and
 * deactivate signals mute, pause, resume or exit. m_stoppedDisplay is set once and never cleared,
 * and the sizing, setup and background handlers test it first.
 */
#include "lib/minigames/mini_game_assets.hpp"

#include <cmath>
#include <cstdio>

#include "lib/loading/asset_folder.hpp"
#include "lib/loading/asset_names.hpp"
#include "lib/loading/local_folder.hpp"
#include "lib/loading/local_save_folder.hpp"
#include "lib/loading/remote_folder.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/view/misc/v_mini_game_stats.hpp"
#include "lib/minigames/view/v_mini_game_display_root.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/widgets/folder_asset_source.hpp"
#include "lib/widgets/text/bitmap_font_utils.hpp"
#include "platform/display/painter.hpp"
#include "platform/display/quad_renderer.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/runtime/app_stage.hpp"
#include "platform/runtime/bitmap.hpp"
#include "platform/tween/tween_manager.hpp"

namespace lib {

namespace {
constexpr int kStatsKeyCode = 70;

// Formats a scale for the log, so 1.6875 becomes "1.69"; snprintf cuts longer text to fit the
// buffer.
std::string twoDecimals(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}
}

// The base class is initialised before the members, so it reads context.fonts, context.audio and
// folder before m_context and m_assetFolder move from them. Moving any of these earlier would hand
// the base empty pointers.
MiniGameAssets::MiniGameAssets(MiniGameAssetsContext context, std::shared_ptr<AssetFolder> folder,
                               const std::string& dirImages, const std::string& dirSounds)
    : Assets(std::make_shared<FolderAssetSource>(folder), context.fonts, dirImages, dirSounds,
             std::make_shared<SoundLoader>(context.audio)),
      m_context(std::move(context)),
      m_root(std::make_unique<platform::DisplayObjectContainer>()),
      m_assetFolder(std::move(folder)) {}

MiniGameAssets::~MiniGameAssets() {
    *m_alive = false;
    // Timers and stage listeners capture a bare `this` and must be removed here. Promise callbacks
    // and the delayed root creation instead test a weak_ptr to m_alive, which expires with this
    // object.
    clearTimers();
    disconnectStage();
}

Logger& MiniGameAssets::logger() const { return Log::use("MiniGameAssets"); }

// ---- boot ----

void MiniGameAssets::init(MiniGame& game) {
    m_game = &game;
    m_stage = &game.sprite;
    m_root->removeChildren();
    m_stage->setNoScaleTopLeft();
    m_resizeConnection = m_stage->signalResize.add([this] { updateScreen(); });
    // No display exists yet, so this first pass records the sizes and dispatches the signals;
    // setupDisplay later builds the stage from m_stageW and m_stageH.
    updateScreen();
}

void MiniGameAssets::setupFolder(std::shared_ptr<AssetFolder> folder) {
    if (!folder) {
        AssetFolderOptions options;
        // A missing game, a missing key or a value that is not a string all leave the URL empty,
        // because the type is tested before get is called.
        const Json* url = m_game && m_game->config().contains("staticUrl") ? &m_game->config()["staticUrl"] : nullptr;
        options.url = url && url->is_string() ? url->get<std::string>() : std::string();
        options.formatUri = [this](AssetFolder&, const std::string& path) { return formatUri(path); };
        folder = std::make_shared<RemoteFolder>(std::move(options));
    }
    // The same folder is kept here and given to the base class, so preload and load read from the
    // same place as the toolkit's own loads. It is copied first because the next line moves it
    // away.
    m_assetFolder = folder;
    setFolder(std::make_shared<FolderAssetSource>(std::move(folder)));
}

// The chain is nested from the inside out: the remote folder goes into the save folder, which goes
// into the local folder that is returned. The naming callbacks hold a bare `this`, so the chain
// must not ask for names once this manager is gone. They read m_versions when called, not when the
// chain is built.
std::shared_ptr<AssetFolder> MiniGameAssets::makeFolderChain(const std::string& staticUrl) {
    auto named = [this](AssetFolder&, const std::string& path) { return formatUri(path); };
    AssetFolderOptions remote;
    remote.url = staticUrl;
    remote.formatUri = named;
    AssetFolderOptions cache;
    cache.url = "assets/";
    cache.formatUri = named;
    AssetFolderOptions head;
    head.url = "assets/";
    head.localVersionUrl = "config/versions_light.json";
    // The head receives the bare version number for a path, while the two folders behind it
    // receive a finished file name from formatUri.
    head.getVersion = [this](AssetFolder&, const std::string& path) { return getVersion(path); };
    return std::make_shared<LocalFolder>(
        std::move(head),
        std::make_unique<LocalSaveFolder>(std::move(cache), std::make_unique<RemoteFolder>(std::move(remote))));
}

Promise MiniGameAssets::setup() { return setupDisplay(); }
// These three boot steps are already fulfilled here; being virtual, they let a subclass put real
// loading in their place.
Promise MiniGameAssets::loadStart() { return Promise::resolvedWith(true); }
Promise MiniGameAssets::loadGame() { return Promise::resolvedWith(true); }
Promise MiniGameAssets::loadConnected() { return Promise::resolvedWith(true); }

// ---- screen scaling ----

void MiniGameAssets::updateScreen() {
    // Until init there is no stage to measure, and after stopDisplay a late resize must not reach
    // listeners.
    if (!m_stage || m_stoppedDisplay) return;
    const DeviceAPI* device = m_game ? m_game->external().device.get() : nullptr;
    const double w = device ? device->getWidth(*m_stage) : m_stage->stageWidth();
    const double h = device ? device->getHeight(*m_stage) : m_stage->stageHeight();
    m_stageW = w;
    m_stageH = h;
    hScale = w / referenceWidth;
    vScale = h / referenceHeight;
    // One side stays the reference side; the other grows with the stage's aspect ratio.
    if (vScale < hScale) {
        // A 1920x1080 stage gives hScale 2 and vScale 1.6875, so the logical size is 1137x640
        // (1920 / 1.6875, truncated). The test for zero avoids a division whose infinite result
        // could not be cast to an integer.
        m_width = vScale > 0 ? static_cast<std::uint32_t>(std::trunc(w / vScale)) : 0;
        m_height = referenceHeight;
    } else {
        m_width = referenceWidth;
        // A 960x800 stage gives hScale 1 and vScale 1.25, so the logical size is 960x800. Equal
        // scales also come here and give exactly the reference size.
        m_height = hScale > 0 ? static_cast<std::uint32_t>(std::trunc(h / hScale)) : 0;
    }
    // The smaller scale is the one divided by above, so logical size times scale gives back the
    // stage size, apart from the truncated fraction.
    scale = std::min(hScale, vScale);
    logger().info("updateScreen:", w, h, "|", m_width, m_height, "|", twoDecimals(scale), twoDecimals(hScale),
                  twoDecimals(vScale));
    if (m_display) m_display->setSize(static_cast<float>(w), static_cast<float>(h));
    if (m_displayRoot) m_displayRoot->setScale(static_cast<float>(scale));
    // Dispatched last, so listeners that read the sizes or the root's scale find the new values.
    signalResized.dispatch(static_cast<float>(m_width), static_cast<float>(m_height));
    signalResizedStage.dispatch(static_cast<float>(w), static_cast<float>(h));
}

// ---- display ----

Promise MiniGameAssets::setupDisplay() {
    logger().info("setupDisplay");
    // Repeated calls share the first promise, even after it has been settled, so the display is
    // built at most once per manager.
    if (m_displayDeferred) return m_displayDeferred->promise();
    m_displayDeferred.emplace();
    if (m_stoppedDisplay) {
        m_displayDeferred->reject(Value("stopped"));
        return m_displayDeferred->promise();
    }
    m_display =
        std::make_unique<platform::Stage>(static_cast<float>(m_stageW), static_cast<float>(m_stageH), m_context.fonts);
    m_displayRunning = true;
    // The root arrives as the display's own event, after setup has returned.
    std::weak_ptr<bool> alive = m_alive;
    m_context.loop.callLater([this, alive] {
        // The weak pointer must be tested first, since the other two conditions read members. If
        // the display was stopped before this tick, stopDisplay has already rejected the promise.
        if (alive.expired() || m_stoppedDisplay || !m_display) return;
        displayRootCreated();
    });
    return m_displayDeferred->promise();
}

void MiniGameAssets::displayRootCreated() {
    logger().info("displayRootCreated");
    m_displayRoot = m_display->addChild(std::make_unique<VMiniGameDisplayRoot>(m_context.tweens));
    // The root did not exist during the earlier passes, so its scale is applied here, before the
    // promise is fulfilled.
    updateScreen();
    const DeviceAPI* device = m_game ? m_game->external().device.get() : nullptr;
    // Pausing and exiting in the background are armed for apps only. The connection test prevents
    // a second listener.
    if (device && device->isApp() && m_stage && !m_deactivateConnection) {
        m_deactivateConnection = m_stage->signalDeactivate.add([this] { stageDeactivateHandler(); });
    }
    m_displayDeferred->resolve(true);
}

void MiniGameAssets::drawDisplayFrame(double elapsedSeconds) {
    if (!displayRunning()) return;
    m_display->advanceTime(elapsedSeconds);
    platform::Painter painter;
    painter.begin(m_display->stageWidth(), m_display->stageHeight());
    m_display->render(painter);
    // Without a renderer the display still advances and builds its draw list; only the output is
    // skipped.
    if (m_context.renderer) {
        m_context.renderer->draw(painter.list(), static_cast<int>(m_stageW), static_cast<int>(m_stageH));
    }
    // Later draws cover earlier ones: the display's tree, then the native layer, then the
    // statistics.
    drawNativeLayer();
    drawStats(elapsedSeconds);
}

std::uint64_t MiniGameAssets::drawCallsMade() const {
    return m_context.renderer ? m_context.renderer->drawCallsMade() : 0;
}

void MiniGameAssets::drawStats(double elapsedSeconds) {
    if (!displayShowStats) return;
    if (!m_stats) {
        m_statsLayer = std::make_unique<platform::DisplayObjectContainer>();
        m_stats = m_statsLayer->addChild(std::make_unique<VMiniGameStats>(m_context.fonts));
    }
    // Seconds become milliseconds, so 0.016 is passed as 16. The draw call total is taken before
    // the overlay's own draw below.
    m_stats->frame(elapsedSeconds * 1000, m_frameWorkMs, drawCallsMade());
    if (!m_context.renderer) return;
    // Bottom left, in device pixels: clear of the HUD's pause button and counters.
    constexpr float kMargin = 8;
    // Worked out on each frame, so the overlay follows a resize: a stage 1080 high and an overlay
    // 50 high give y = 1080 - 50 - 8 = 1022.
    m_stats->setPosition(kMargin, static_cast<float>(m_stageH) - m_stats->height() - kMargin);
    platform::Painter painter;
    painter.begin(static_cast<float>(m_stageW), static_cast<float>(m_stageH));
    m_statsLayer->render(painter, platform::Matrix(), 1.0f);
    m_context.renderer->draw(painter.list(), static_cast<int>(m_stageW), static_cast<int>(m_stageH));
}

void MiniGameAssets::drawNativeLayer() {
    // The runtime's own layer (the splash) lies above the GPU image, in device pixels.
    if (!m_context.renderer || m_root->numChildren() == 0) return;
    platform::Painter painter;
    painter.begin(static_cast<float>(m_stageW), static_cast<float>(m_stageH));
    m_root->render(painter, platform::Matrix(), 1.0f);
    m_context.renderer->draw(painter.list(), static_cast<int>(m_stageW), static_cast<int>(m_stageH));
}

void MiniGameAssets::keyUp(int keyCode) {
    if (keyCode != kStatsKeyCode) return;
    displayShowStats = !displayShowStats;
    logger().info("keyUp: statistics", displayShowStats);
}

// ---- versioned names ----

void MiniGameAssets::setVersions(const Json& versions) {
    // Anything that is not an object, null included, is treated as an empty set of versions.
    m_versions = AssetNames::flatten(versions.is_object() ? versions : Json::object());
    logger().debug("setVersions:", versions.dump());
    if (m_assetFolder) m_assetFolder->setVersions(m_versions);
}

std::uint32_t MiniGameAssets::getVersion(const std::string& path) const {
    if (!m_versions.is_object()) return 0;
    // The version table is keyed with the "assets/" prefix, while callers pass paths without it:
    // "gfx/hero.png" is looked up as "assets/gfx/hero.png". A result of 0 means no version, and
    // formatUri then leaves the name alone.
    auto it = m_versions.find("assets/" + path);
    return it == m_versions.end() ? 0 : AssetNames::versionOf(*it);
}

std::string MiniGameAssets::formatUri(const std::string& path) const {
    if (!m_versions.is_object()) return path;
    const std::uint32_t version = getVersion(path);
    std::string formatted = version > 0 ? formatUriWithVersion(path, version) : path;
    logger().debug("formatUri:", path, formatted);
    return formatted;
}

// Inserts the version before the last dot: "gfx/hero.png" with 3 becomes "gfx/hero_3.png", and
// "a.min.js" with 2 becomes "a.min_2.js". A path without a dot comes back unchanged.
std::string MiniGameAssets::formatUriWithVersion(const std::string& path, std::uint32_t version) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) return path;
    return path.substr(0, dot) + "_" + std::to_string(version) + path.substr(dot);
}

// ---- loads ----

Promise MiniGameAssets::preload(const std::string& url) {
    if (auto it = m_preloadedObjects.find(url); it != m_preloadedObjects.end()) {
        return Promise::resolvedWith(it->second);
    }
    if (auto it = m_preloadedObjectsDeferred.find(url); it != m_preloadedObjectsDeferred.end()) {
        return it->second.promise();
    }
    if (!m_assetFolder) return Promise::rejectedWith(Value("notReady"));
    Deferred d;
    // Registered before the load starts, so that a second preload joins this one and the callbacks
    // find an entry to erase.
    m_preloadedObjectsDeferred.emplace(url, d);
    std::weak_ptr<bool> alive = m_alive;
    m_assetFolder->load(url).then(
        [this, alive, url, d](const Value& content) {
            if (alive.expired()) return;
            // The content is stored and the pending entry dropped before resolving, so a caller
            // that reacts by calling load already finds it.
            m_preloadedObjects[url] = content;
            m_preloadedObjectsDeferred.erase(url);
            d.resolve(content);
        },
        [this, alive, url, d](const Value& reason) {
            // Dropping the entry lets a later preload of the same URL try again. The caller hears
            // of the failure even if the manager is gone, because d is held by the callback.
            if (!alive.expired()) m_preloadedObjectsDeferred.erase(url);
            d.reject(reason);
        });
    return d.promise();
}

// Looks at finished preloads only: while one is still under way, this starts a folder load of its
// own, and the preloaded content stays stored for a later call.
Promise MiniGameAssets::load(const std::string& url) {
    if (auto it = m_preloadedObjects.find(url); it != m_preloadedObjects.end()) {
        Value content = std::move(it->second);
        m_preloadedObjects.erase(it);
        return Promise::resolvedWith(std::move(content));
    }
    if (!m_assetFolder) return Promise::rejectedWith(Value("notReady"));
    return m_assetFolder->load(url);
}

// The caller's scale is ignored and the manager's asset scale is used alone, whereas loadAtlas
// multiplies the two.
Promise MiniGameAssets::loadTexture(const std::string& name, double) {
    return Assets::loadTexture(name, m_assetsScale);
}

Promise MiniGameAssets::loadAtlas(const std::string& name, double atlasScale) {
    return Assets::loadAtlas(name, atlasScale * m_assetsScale);
}

void MiniGameAssets::registerFont(std::shared_ptr<platform::Texture> texture, const std::string& xml,
                                  const std::string& name) {
    // The font description is scaled by the same factor as the textures, so that the two stay in
    // proportion.
    Assets::registerFont(std::move(texture), BitmapFontUtils::scaleFontXML(xml, m_assetsScale), name);
}

// ---- friends' pictures ----

Promise MiniGameAssets::loadFacebookPicture(const std::string& id, const std::optional<std::string>& picture,
                                            unsigned size) {
    // The key holds id and size, for example "fb:42:64", but not the picture argument. Requests
    // that differ only in picture therefore share one texture and one pending load.
    const std::string key = "fb:" + id + ":" + std::to_string(size);
    if (auto texture = findTexture(key)) return Promise::resolvedWith(Value::object(texture));
    if (auto it = m_facebookPictureDeferreds.find(key); it != m_facebookPictureDeferreds.end()) {
        return it->second.promise();
    }
    FacebookAPI* facebook = m_game ? m_game->external().facebook.get() : nullptr;
    if (!facebook) return Promise::rejectedWith(Value("notReady"));
    logger().debug("loadFacebookPicture: loading", key);
    Deferred d;
    m_facebookPictureDeferreds.emplace(key, d);
    std::weak_ptr<bool> alive = m_alive;
    facebook->loadPicture(id, picture.value_or(""), static_cast<int>(size))
        .then(
            [this, alive, key, d](const Value& content) {
                if (alive.expired()) return;
                // Removed before the pixels are checked, so an unusable bitmap does not block a
                // later attempt.
                m_facebookPictureDeferreds.erase(key);
                auto bitmap = content.as<platform::Bitmap>();
                if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) {
                    logger().error("loadFacebookPicture: no pixels", key);
                    d.reject(Value("bitmap_security_error"));
                    return;
                }
                auto texture = platform::Texture::fromBitmap(*bitmap, false);
                // Stored before resolving, so the next request for this key is answered by
                // findTexture without another load.
                storeTexture(key, texture);
                d.resolve(Value::object(texture));
            },
            [this, alive, key, d](const Value& reason) {
                if (!alive.expired()) m_facebookPictureDeferreds.erase(key);
                d.reject(reason);
            });
    return d.promise();
}

void MiniGameAssets::cancelFacebookPicture(const std::string& id, const std::optional<std::string>& picture,
                                           unsigned size) {
    FacebookAPI* facebook = m_game ? m_game->external().facebook.get() : nullptr;
    // The pending entry is not touched here; it stays in the map until the load itself settles.
    if (facebook) facebook->cancelPicture(id, picture.value_or(""), static_cast<int>(size));
}

// ---- background ----

void MiniGameAssets::stageDeactivateHandler() {
    if (m_stoppedDisplay) return;
    logger().info("stage_deactivateHandler");
    // Each handler removes its own listener and arms the opposite one, so deactivate and activate
    // are handled in turn and a repeated signal has no effect.
    m_stage->signalDeactivate.remove(m_deactivateConnection);
    m_deactivateConnection = 0;
    if (!m_activateConnection) m_activateConnection = m_stage->signalActivate.add([this] { stageActivateHandler(); });
    setMuted(true);
    clearTimers();
    // Both timers start from the same moment: with the defaults of 300000 and 600000, exit comes
    // 300000 after the pause. Each callback zeroes its id first, so clearTimers does not cancel a
    // timer that has already fired.
    m_pauseTimeout = m_context.loop.setTimeout(pauseTime, [this] {
        m_pauseTimeout = 0;
        pause();
    });
    m_exitTimeout = m_context.loop.setTimeout(exitTime, [this] {
        m_exitTimeout = 0;
        exit();
    });
}

void MiniGameAssets::stageActivateHandler() {
    if (m_stoppedDisplay) return;
    logger().info("stage_activateHandler");
    m_stage->signalActivate.remove(m_activateConnection);
    m_activateConnection = 0;
    if (!m_deactivateConnection) {
        m_deactivateConnection = m_stage->signalDeactivate.add([this] { stageDeactivateHandler(); });
    }
    // Cancelled before resuming, otherwise a timer left from the background period could pause or
    // end a game that is in use again.
    clearTimers();
    resume();
}

void MiniGameAssets::pause() {
    logger().info("pause");
    // Stops frames from being drawn but keeps the display and its tree, so resume needs only to
    // set the flag again.
    if (displayRunning()) m_displayRunning = false;
}

void MiniGameAssets::resume() {
    logger().info("resume");
    setMuted(false);
    if (m_display && !m_displayRunning) m_displayRunning = true;
}

void MiniGameAssets::exit() {
    logger().info("exit");
    // The game shuts down before the display is stopped and before the device is asked to exit, so
    // its own shutdown runs first.
    if (m_game) m_game->shutdown();
    // The game object's shutdown may already have stopped us; a second stop is harmless.
    (void)stop();
    const DeviceAPI* device = m_game ? m_game->external().device.get() : nullptr;
    if (device && device->canExit()) m_game->external().device->exit();
}

void MiniGameAssets::setMuted(bool muted) {
    if (muteSounds) muteSounds(muted);
}

// An id of 0 means no timer, so zeroing both makes repeated calls harmless.
void MiniGameAssets::clearTimers() {
    if (m_pauseTimeout) m_context.loop.clearTimeout(m_pauseTimeout);
    if (m_exitTimeout) m_context.loop.clearTimeout(m_exitTimeout);
    m_pauseTimeout = 0;
    m_exitTimeout = 0;
}

void MiniGameAssets::disconnectStage() {
    if (!m_stage) return;
    if (m_resizeConnection) m_stage->signalResize.remove(m_resizeConnection);
    if (m_deactivateConnection) m_stage->signalDeactivate.remove(m_deactivateConnection);
    if (m_activateConnection) m_stage->signalActivate.remove(m_activateConnection);
    // Zeroed ids let stopDisplay and the destructor both come through here without removing a
    // listener twice.
    m_resizeConnection = m_deactivateConnection = m_activateConnection = 0;
}

// ---- teardown ----

Promise MiniGameAssets::stop() {
    logger().info("stop");
    stopDisplay();
    return Promise::resolvedWith(true);
}

void MiniGameAssets::stopDisplay() {
    if (m_stoppedDisplay) return;
    // Set before any teardown, so a nested call returns at once and the handlers that test it do
    // nothing.
    m_stoppedDisplay = true;
    setMuted(true);
    // Tweens end before the display is destroyed, since they may still be moving its objects. This
    // reaches everything in the shared tween manager, not just this display's tweens.
    m_context.tweens.killAll();
    clearTimers();
    disconnectStage();
    m_displayRunning = false;
    // The display owns the root, so the plain pointer is cleared before the reset destroys what it
    // points to.
    m_displayRoot = nullptr;
    m_display.reset();
    // A boot still waiting for the display hears that it will not come.
    if (m_displayDeferred && m_displayDeferred->promise().isPending()) m_displayDeferred->reject(Value("stopped"));
}

}
