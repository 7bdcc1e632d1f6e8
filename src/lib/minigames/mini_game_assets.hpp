#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "lib/minigames/view/facebook/facebook_picture_source.hpp"
#include "lib/minigames/view/mini_game_screen.hpp"
#include "lib/widgets/assets.hpp"
#include "platform/runtime/event_loop.hpp"

namespace platform {
class Audio;
class AppStage;
class QuadRenderer;
class Stage;
class TweenManager;
}

namespace lib {

class AssetFolder;
class MiniGame;
class VMiniGameDisplayRoot;
class VMiniGameStats;

// What the asset manager runs on: the loop (timers, clock, zero-delay ticks), the tweens and
// fonts of the 2D display, and the backend the display draws through (none: a headless
// display that builds its frames and draws nothing). Not owned; all outlive the manager.
struct MiniGameAssetsContext {
    platform::EventLoop& loop;
    platform::TweenManager& tweens;
    std::shared_ptr<platform::FontRegistry> fonts;
    platform::QuadRenderer* renderer = nullptr;
    // The sound output sounds are decoded for (none: decoded for the silent output).
    std::shared_ptr<platform::Audio> audio = nullptr;
};

// The game object's asset manager: the toolkit's cache reading through the asset folder
// chain, plus everything that ties it to the screen and the app's life. One per boot, made
// by the game's object, held as `assets`; a reboot builds a new one.
//   init(game) ─ stage set-up, updateScreen ─ setupFolder(chain) ─ setup ─ setupDisplay
//     ─ (next zero-delay tick) displayRootCreated ─ updateScreen, background handling armed
//   deactivate ─ mute; pauseTime: pause (display stopped); exitTime: exit (shutdown, app exit)
//   activate   ─ timers cleared, resume (unmute, display restarted)
//   stop ─ stopDisplay (once): mute, tweens killed, timers cleared, listeners gone, display gone
// The logical screen keeps one side at the reference size; the display root is scaled
// uniformly by `scale` so that it exactly fills the stage.
class MiniGameAssets : public Assets, public MiniGameScreen, public FacebookPictureSource {
public:
    explicit MiniGameAssets(MiniGameAssetsContext context, std::shared_ptr<AssetFolder> folder = nullptr,
                            const std::string& dirImages = "SD", const std::string& dirSounds = "sounds");
    ~MiniGameAssets() override;

    // ---- boot ----
    void init(MiniGame& game);
    // The chain's head becomes the folder of every load; without one, a remote folder at the
    // configuration's `staticUrl` named by formatUri.
    void setupFolder(std::shared_ptr<AssetFolder> folder = nullptr);
    const std::shared_ptr<AssetFolder>& assetFolder() const { return m_assetFolder; }
    // The game's chain named by this manager: the packaged folder "assets/" (its versions file
    // "config/versions_light.json", read against getVersion), then the download cache
    // "assets/" in the storage directory, then the static asset server at `staticUrl`, both
    // named by formatUri. The app's start-up hands it to the boot.
    std::shared_ptr<AssetFolder> makeFolderChain(const std::string& staticUrl);
    // Starts the display; fulfils with true once its root exists.
    virtual Promise setup();
    virtual Promise loadStart();
    virtual Promise loadGame();
    virtual Promise loadConnected();

    // ---- versioned names ----
    void setVersions(const Json& versions);
    std::string formatUri(const std::string& path) const;
    std::uint32_t getVersion(const std::string& path) const;
    static std::string formatUriWithVersion(const std::string& path, std::uint32_t version);
    // Flattened configured versions; null before setVersions.
    const Json& versions() const { return m_versions; }

    // ---- loads through the chain ----
    // The content waits for the next load of the URL; a preload under way is shared.
    Promise preload(const std::string& url);
    // A preloaded content (handed out once), or a fresh load through the folder.
    Promise load(const std::string& url);

    Promise loadTexture(const std::string& name, double scale = 1);
    Promise loadAtlas(const std::string& name, double scale = 1);
    void registerFont(std::shared_ptr<platform::Texture> texture, const std::string& xml,
                      const std::string& name) override;

    // ---- friends' pictures (FacebookPictureSource) ----
    Promise loadFacebookPicture(const std::string& id, const std::optional<std::string>& picture,
                                unsigned size) override;
    void cancelFacebookPicture(const std::string& id, const std::optional<std::string>& picture,
                               unsigned size = 64) override;

    // ---- the screen (MiniGameScreen) ----
    VMiniGameDisplayRoot* displayRoot() override { return m_displayRoot; }
    float width() const override { return static_cast<float>(m_width); }
    float height() const override { return static_cast<float>(m_height); }
    platform::DisplayObjectContainer& nativeLayer() override { return *m_root; }
    float stageWidth() const override { return static_cast<float>(m_stageW); }
    float stageHeight() const override { return static_cast<float>(m_stageH); }
    platform::TweenManager& tweens() override { return m_context.tweens; }
    std::shared_ptr<platform::FontRegistry> fonts() override { return m_context.fonts; }
    double clockMs() const override { return m_context.loop.nowMs(); }

    // Draws one frame of the display when it runs: its enter-frame listeners, then its tree
    // drawn over what the frame holds. The 3D manager calls it after every 3D frame. (The
    // tweens follow the loop's frames on their own.)
    void drawDisplayFrame(double elapsedSeconds);
    // The 2D display: null before setup and after stopDisplay.
    platform::Stage* display() const { return m_display.get(); }
    bool displayRunning() const { return m_display && m_displayRunning; }

    // Key code 70 (F) toggles the display's statistics overlay.
    void keyUp(int keyCode);
    // The statistics overlay: made the first time it is shown, drawn in the bottom-left corner
    // of the stage over everything while displayShowStats is on.
    VMiniGameStats* stats() const { return m_stats; }
    // Draw calls of the renderers since they were made.
    virtual std::uint64_t drawCallsMade() const;
    virtual Promise stop();
    void stopDisplay();
    // Exit timer: the game shuts down, then the app exits when the device can.
    void exit();

    // Mutes (true) and unmutes (false) the game's sounds; set by the game object once its
    // sounds exist. Unset: nothing to mute.
    std::function<void(bool muted)> muteSounds;

    std::uint32_t referenceWidth = 960;
    std::uint32_t referenceHeight = 640;
    double scale = 1;
    double hScale = 1;
    double vScale = 1;
    bool displayShowStats = false;
    bool displayEnableErrorCheck = false;
    bool displayEnableMultitouch = false;
    bool displaySimulateMultitouch = false;
    std::uint32_t pauseTime = 300000;
    std::uint32_t exitTime = 600000;

protected:
    virtual void updateScreen();
    Promise setupDisplay();
    void displayRootCreated();
    void stageDeactivateHandler();
    void stageActivateHandler();
    void pause();
    void resume();

    MiniGame* game() const { return m_game; }
    const std::shared_ptr<platform::Audio>& audio() const { return m_context.audio; }
    platform::EventLoop& loop() const { return m_context.loop; }
    Logger& logger() const;
    bool stoppedDisplay() const { return m_stoppedDisplay; }
    double assetsScale() const { return m_assetsScale; }

    // How long the work of the last frame took, for the statistics (the 3D manager times it).
    void setFrameWorkMs(double ms) { m_frameWorkMs = ms; }

private:
    void drawNativeLayer();
    void drawStats(double elapsedSeconds);
    void setMuted(bool muted);
    void clearTimers();
    void disconnectStage();

    MiniGameAssetsContext m_context;
    MiniGame* m_game = nullptr;             // not owned
    platform::AppStage* m_stage = nullptr;  // not owned
    std::unique_ptr<platform::DisplayObjectContainer> m_root;
    std::unique_ptr<platform::Stage> m_display;
    VMiniGameDisplayRoot* m_displayRoot = nullptr;                   // owned by the display
    std::unique_ptr<platform::DisplayObjectContainer> m_statsLayer;  // device pixels, like m_root
    VMiniGameStats* m_stats = nullptr;                               // child of m_statsLayer
    double m_frameWorkMs = 0;
    bool m_displayRunning = false;
    std::optional<Deferred> m_displayDeferred;
    std::shared_ptr<AssetFolder> m_assetFolder;
    std::map<std::string, Value> m_preloadedObjects;
    std::map<std::string, Deferred> m_preloadedObjectsDeferred;
    std::map<std::string, Deferred> m_facebookPictureDeferreds;
    double m_assetsScale = 1;
    Json m_versions;  // null: none
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    double m_stageW = 0;
    double m_stageH = 0;
    platform::EventLoop::TimerId m_pauseTimeout = 0;
    platform::EventLoop::TimerId m_exitTimeout = 0;
    bool m_stoppedDisplay = false;
    platform::SignalConnection m_resizeConnection = 0;
    platform::SignalConnection m_deactivateConnection = 0;
    platform::SignalConnection m_activateConnection = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
