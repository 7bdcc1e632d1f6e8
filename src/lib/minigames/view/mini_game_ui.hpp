#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"
#include "lib/minigames/view/theme/mini_game_theme.hpp"
#include "lib/promise/promise.hpp"
#include "platform/display/geometry.hpp"

namespace platform {
class Tween;
}

namespace lib {

class Lang;
class MiniGame;
class MiniGameScreen;
class VMiniGameDialogConfirm;
class VMiniGameDialogMessage;
class VMiniGameHomeScreen;
class VMiniGameLoading;
class VMiniGameSplashScreen;
class VMiniGameTutorial;

// The shell's UI controller: owns the theme and shows everything the shell puts on screen —
// dialogs on the dialog stack (one at a time, the previous one back when it closes), confirm
// prompts, alerts and error dialogs above everything, the options dialog, the tutorial
// overlay, the splash on the native layer, two loading overlays and the login screen.
// The game object holds one as its `ui`; the game's screen flow derives from it.
//
//   setup(game, screen) ─ showSplash ─ … ─ setupDisplay (theme.init, dialog layer) ─ screens
//
// Views made on demand live as long as the controller; confirm prompts, options dialogs and
// alerts are made anew and disposed when closed.
class MiniGameUI {
public:
    MiniGameUI();
    virtual ~MiniGameUI();
    MiniGameUI(const MiniGameUI&) = delete;
    MiniGameUI& operator=(const MiniGameUI&) = delete;

    // Keeps the game object and the screen and makes the theme (createTheme).
    void setup(MiniGame* game, MiniGameScreen& screen, const Lang* lang);
    // Once the 2D display is up: theme textures, and the dialog layer's overlay and size.
    void setupDisplay();

    // The per-class dialog cache: the cached dialog after its cleanup, or a new one.
    template <class D>
    D* getDialog() {
        auto it = m_dialogs.find(std::type_index(typeid(D)));
        if (it != m_dialogs.end()) {
            it->second->cleanup();
            return static_cast<D*>(it->second);
        }
        auto made = theme().template createDialog<D>();
        D* raw = made.get();
        m_dialogs[std::type_index(typeid(D))] = raw;
        adoptDialog(std::move(made));
        return raw;
    }

    // Puts the dialog on the stack (taking ownership when it is not a child yet); its close
    // button closes it. Settles once its show animation has ended.
    Promise showDialog(VMiniGameDialog* dialog, bool disposeOnClose = false);
    Promise showDialog(std::unique_ptr<VMiniGameDialog> dialog, bool disposeOnClose = false);
    Promise hideDialog(VMiniGameDialog* dialog, bool dispose = false);

    // True on accept; rejected with "cancelled" on reject.
    Promise showConfirm(const std::string& text);
    // The same prompt with its dialog, for a caller that may answer it "no" itself (through
    // its confirmFn); the dialog is disposed once answered, right after its signalHide.
    struct ConfirmPrompt {
        Promise answer;
        VMiniGameDialogConfirm* dialog = nullptr;
    };
    ConfirmPrompt openConfirm(const std::string& text);
    void showOptions();

    // `target`: a display object to point at, or a rectangle of the logical screen.
    struct TutorialStep {
        std::string text;
        platform::DisplayObject* target = nullptr;
        std::optional<platform::Rectangle> targetZone;
        std::string trigger;
        std::function<void()> next;
        std::function<void()> show;
        std::optional<std::string> wait;
        double delayMs = 0;
    };
    void showTutorial(const TutorialStep& step);
    void showTutorialWaiting(std::function<void()> next = nullptr);
    void hideTutorial();

    // A message dialog above everything (no stack, no overlay); any number may be open.
    VMiniGameDialogMessage* showAlert(const std::string& text, const std::optional<std::string>& title = std::nullopt);
    // An error alert: the code's language text with the context and code, or the context and
    // the code (or the error's JSON text) when the language has none.
    VMiniGameDialogMessage* showError(const Value& error, const std::string& text = {});
    // The one answer of a control whose service this device has no provider for (no store,
    // social network, videos or offerwall).
    VMiniGameDialogMessage* showNotAvailable();
    // The text showError gives.
    std::string errorText(const Value& error, const std::string& text = {}) const;

    void showSplash(const std::optional<std::string>& text = std::nullopt);
    void hideSplash();
    void showLoadingModal();
    void hideLoadingModal();
    void showLoading();
    void hideLoading();
    void showHome(std::function<void(bool)> connectFn);
    void hideHome();

    // True once setup() has given it a screen and made its theme (a boot with an asset manager).
    bool isSetUp() const { return m_screen && m_theme; }
    MiniGameTheme& theme() { return *m_theme; }
    MiniGame* game() const { return m_game; }
    VMiniGameTutorial* tutorial() const { return m_tutorial; }
    // The tutorial overlay, made (hidden) on first use so a step can point at its own parts;
    // null before the display started.
    VMiniGameTutorial* tutorialOverlay();
    VMiniGameSplashScreen* splash() const { return m_splashView; }
    bool splashOnStage() const;
    VMiniGameLoading* loadingModal() const { return m_loadingModal; }
    VMiniGameLoading* loading() const { return m_loading; }
    VMiniGameHomeScreen* home() const { return m_home; }

    // Device hooks the options dialog reads; the game object wires them to its services.
    std::function<bool()> isApp;
    std::function<bool()> soundFxEnabled, soundBgEnabled;
    std::function<void(bool)> setSoundFxEnabled, setSoundBgEnabled;
    std::function<void()> goSupport, goFacebookPage, logout;

protected:
    // The theme this controller builds with; a game returns its own.
    virtual std::unique_ptr<MiniGameTheme> createTheme(MiniGameTheme::Context context);
    Promise removeDialog(VMiniGameDialog* dialog, bool closed, bool dispose);
    std::string t(const std::string& key) const;
    MiniGameScreen& screen() const { return *m_screen; }

private:
    void adoptDialog(std::unique_ptr<VMiniGameDialog> dialog);
    // Shows a view of a layer sized to the logical screen and following its changes.
    void showFollowing(Container* view, platform::SignalConnection& connection);
    void hideFollowing(Container* view, platform::SignalConnection& connection);

    MiniGame* m_game = nullptr;          // not owned
    MiniGameScreen* m_screen = nullptr;  // not owned
    const Lang* m_lang = nullptr;        // not owned
    std::unique_ptr<MiniGameTheme> m_theme;
    std::map<std::type_index, VMiniGameDialog*> m_dialogs;    // owned by the dialog layer
    std::vector<std::unique_ptr<VMiniGameDialog>> m_orphans;  // made before the display started
    VMiniGameTutorial* m_tutorial = nullptr;                  // owned by the tutorial layer
    platform::SignalConnection m_tutorialResize = 0;
    // Owned here while off the native layer, by the layer while on it.
    std::unique_ptr<VMiniGameSplashScreen> m_splashOwned;
    VMiniGameSplashScreen* m_splashView = nullptr;
    std::shared_ptr<platform::Tween> m_splashHideTween;
    platform::SignalConnection m_splashResize = 0;
    VMiniGameLoading* m_loadingModal = nullptr;  // owned by the modal layer
    platform::SignalConnection m_loadingModalResize = 0;
    VMiniGameLoading* m_loading = nullptr;
    platform::SignalConnection m_loadingResize = 0;
    VMiniGameHomeScreen* m_home = nullptr;  // owned by the views layer
    platform::SignalConnection m_homeResize = 0;
    platform::SignalConnection m_dialogLayerResize = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
