/*
 * Creates the shell's views through the theme and shows or hides them on the layers of the display
 * root, with the splash on the screen's native layer. setup must come first, since it stores the
 * screen and creates the theme; setupDisplay follows once the display has started. Confirm
 * prompts, options and alerts are made for each showing, while the splash, tutorial, loading and
 * home views are made on first use and kept. Visible views follow the screen through resize
 * connections held as members. Callbacks that may outlive this object hold a weak reference to
 * m_alive and give up once it has expired.
 */
#include "lib/minigames/view/mini_game_ui.hpp"

#include "lib/localization/lang.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog_confirm.hpp"
#include "lib/minigames/view/mini_game_screen.hpp"
#include "lib/minigames/view/misc/v_mini_game_home_screen.hpp"
#include "lib/minigames/view/misc/v_mini_game_loading.hpp"
#include "lib/minigames/view/misc/v_mini_game_options_dialog.hpp"
#include "lib/minigames/view/misc/v_mini_game_splash_screen.hpp"
#include "lib/minigames/view/theme/shell_texts.hpp"
#include "lib/minigames/view/tutorial/v_mini_game_tutorial.hpp"
#include "lib/minigames/view/v_mini_game_dialog_view_stack.hpp"
#include "lib/minigames/view/v_mini_game_display_root.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/controls/button_toggle.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/runtime/event_loop.hpp"
#include "platform/tween/tween_manager.hpp"

namespace lib {

namespace {
// Short but not zero: the hide runs later from the tween manager, so a showSplash that comes
// before it can still cancel it.
constexpr double kSplashHideSeconds = 0.001;

// Takes the code from a plain string, an error's message or a record's "message" string.
// Everything else gives an empty string, which errorText treats as having no code.
std::string messageOf(const Value& error) {
    if (error.isString()) return error.str();
    if (error.isError()) return error.error().message;
    if (error.isJson() && error.json().is_object()) {
        auto it = error.json().find("message");
        if (it != error.json().end() && it->is_string()) return it->get<std::string>();
    }
    return {};
}
}

MiniGameUI::MiniGameUI() = default;

// The screen is not owned and must outlive this object, because its signals are used here. Their
// listeners hold raw pointers to views or to this object, so they have to be removed.
MiniGameUI::~MiniGameUI() {
    *m_alive = false;
    if (m_splashHideTween) m_splashHideTween->kill();
    if (m_screen) {
        m_screen->signalResized.remove(m_dialogLayerResize);
        m_screen->signalResized.remove(m_tutorialResize);
        m_screen->signalResized.remove(m_loadingModalResize);
        m_screen->signalResized.remove(m_loadingResize);
        m_screen->signalResized.remove(m_homeResize);
        m_screen->signalResizedStage.remove(m_splashResize);
    }
}

void MiniGameUI::setup(MiniGame* game, MiniGameScreen& screen, const Lang* lang) {
    m_game = game;
    m_screen = &screen;
    m_lang = lang;
    m_theme = createTheme({game, screen.fonts(), &screen.tweens(), lang, nullptr});
}

std::unique_ptr<MiniGameTheme> MiniGameUI::createTheme(MiniGameTheme::Context context) {
    return std::make_unique<MiniGameTheme>(std::move(context));
}

// Without a language the key itself is the text.
std::string MiniGameUI::t(const std::string& key) const { return m_lang ? m_lang->t(key) : key; }

// The theme is initialised even when there is no display root yet; the dialog layer is then left
// without its overlay and its resize listener.
void MiniGameUI::setupDisplay() {
    m_theme->init();
    VMiniGameDisplayRoot* root = m_screen->displayRoot();
    if (!root) return;
    VMiniGameDialogViewStack* layer = root->layerDialogs;
    layer->addOverlay(m_theme->createDialogOverlay());
    layer->resize(m_screen->width(), m_screen->height());
    // Drops the connection of an earlier call, so that the layer is not resized twice for each
    // change.
    m_screen->signalResized.remove(m_dialogLayerResize);
    m_dialogLayerResize = m_screen->signalResized.add([layer](float w, float h) { layer->resize(w, h); });
}

// ---- the dialog stack ----

void MiniGameUI::adoptDialog(std::unique_ptr<VMiniGameDialog> dialog) {
    VMiniGameDisplayRoot* root = m_screen ? m_screen->displayRoot() : nullptr;
    if (!root) {
        // Dialogs need the display; one asked for before it started is kept, never shown.
        Log::use("MiniGameUI").error("a dialog was made before the display started");
        m_orphans.push_back(std::move(dialog));
        return;
    }
    // The dialog joins the layer hidden and untouchable; adding it here does not show it, that is
    // left to the view stack.
    dialog->setVisible(false);
    dialog->setTouchable(false);
    root->layerDialogs->addChild(std::move(dialog));
}

// The raw pointer is taken before the move. It stays valid because adoptDialog keeps the dialog
// either in the layer or in m_orphans.
Promise MiniGameUI::showDialog(std::unique_ptr<VMiniGameDialog> dialog, bool disposeOnClose) {
    VMiniGameDialog* raw = dialog.get();
    adoptDialog(std::move(dialog));
    return showDialog(raw, disposeOnClose);
}

Promise MiniGameUI::showDialog(VMiniGameDialog* dialog, bool disposeOnClose) {
    VMiniGameDisplayRoot* root = m_screen ? m_screen->displayRoot() : nullptr;
    // Only a child of the dialog layer can be shown. For others, such as a dialog kept in
    // m_orphans, the promise is already resolved with null, so a caller waiting for it is not
    // stuck.
    if (!dialog || !root || dialog->parent() != root->layerDialogs) return Promise::resolvedWith(Value(nullptr));
    std::weak_ptr<bool> alive = m_alive;
    // Closing from within the dialog goes through removeDialog with closed set, so signalClosed
    // fires before signalHide. A hideDialog call fires signalHide alone.
    dialog->closeFn = [this, alive, dialog, disposeOnClose] {
        if (!alive.expired()) removeDialog(dialog, true, disposeOnClose);
    };
    return root->layerDialogs->addView(dialog, false);
}

Promise MiniGameUI::hideDialog(VMiniGameDialog* dialog, bool dispose) { return removeDialog(dialog, false, dispose); }

Promise MiniGameUI::removeDialog(VMiniGameDialog* dialog, bool closed, bool dispose) {
    VMiniGameDisplayRoot* root = m_screen ? m_screen->displayRoot() : nullptr;
    if (!dialog || !root) return Promise::resolvedWith(Value(nullptr));
    // A dialog about to be disposed is dropped from m_dialogs first, so the map keeps no pointer
    // to a destroyed dialog. One that is only hidden keeps its entry.
    if (dispose) {
        for (auto it = m_dialogs.begin(); it != m_dialogs.end(); ++it) {
            if (it->second == dialog) {
                m_dialogs.erase(it);
                break;
            }
        }
    }
    // The signals fire before the layer may dispose the dialog at the end of its hide.
    if (closed) dialog->signalClosed.dispatch();
    dialog->signalHide.dispatch();
    return root->layerDialogs->removeView(dialog, dispose);
}

Promise MiniGameUI::showConfirm(const std::string& text) { return openConfirm(text).answer; }

// Returns both the promise of the answer and the dialog, so a caller can reach the open prompt.
// Accepting resolves the promise with true; declining rejects it with "cancelled", so callers need
// a rejection handler.
MiniGameUI::ConfirmPrompt MiniGameUI::openConfirm(const std::string& text) {
    Deferred deferred;
    auto made = m_theme->createDialogConfirm();
    VMiniGameDialogConfirm* dialog = made.get();
    dialog->modal = true;
    // Closing would leave the promise unsettled, as only confirmFn settles it; the close button is
    // therefore hidden.
    if (dialog->close()) dialog->close()->setVisible(false);
    if (dialog->message()) dialog->message()->setText(text);
    std::weak_ptr<bool> alive = m_alive;
    dialog->confirmFn = [this, alive, dialog, deferred](bool accepted) {
        if (alive.expired()) return;
        // The hide begins before the promise is settled, so whatever reacts to the answer finds
        // this dialog already on its way out.
        hideDialog(dialog, true);
        if (accepted) deferred.resolve(true);
        else deferred.reject("cancelled");
    };
    dialog->resize(static_cast<float>(m_theme->dialogPromptW), static_cast<float>(m_theme->dialogPromptH));
    showDialog(std::move(made), true);
    return {deferred.promise(), dialog};
}

void MiniGameUI::showOptions() {
    auto made = m_theme->createOptionsDialog();
    VMiniGameOptionsDialog* dialog = made.get();
    dialog->modal = true;
    if (dialog->title()) dialog->title()->setText(t("lib.options.title"));
    dialog->addSoundFx(m_theme->createButtonToggle("lib.options.sound.fxDisabled", "lib.options.sound.fxEnabled"));
    dialog->addSoundBg(m_theme->createButtonToggle("lib.options.sound.bgDisabled", "lib.options.sound.bgEnabled"));
    std::weak_ptr<bool> alive = m_alive;
    // The weak reference is checked here once for all the actions, which capture this object
    // directly.
    auto addButton = [&](const char* key, std::function<void()> action) {
        auto button = m_theme->createOptionsButton(key);
        button->enableSecureClick();
        button->click = [alive, action = std::move(action)] {
            if (!alive.expired() && action) action();
        };
        dialog->addItem(std::move(button));
    };
    addButton("lib.general.support", [this] {
        if (goSupport) goSupport();
    });
    addButton("lib.fb.fanpage", [this] {
        if (goFacebookPage) goFacebookPage();
    });
    // The reset entry appears only when isApp is set and returns true; otherwise the dialog has
    // just the support and fan page buttons.
    if (isApp && isApp()) {
        addButton("lib.login.reset", [this, alive] {
            showConfirm(t("lib.login.resetConfirm"))
                .then(
                    [this, alive](const Value&) -> Value {
                        if (!alive.expired() && logout) logout();
                        return Value();
                    },
                    [](const Value&) -> Value { return Value(); });
        });
    }
    dialog->soundFxFn = [this](bool on) {
        if (setSoundFxEnabled) setSoundFxEnabled(on);
    };
    dialog->soundBgFn = [this](bool on) {
        if (setSoundBgEnabled) setSoundBgEnabled(on);
    };
    // The sound callbacks are in place before setup passes the current states. A state without a
    // getter counts as enabled.
    dialog->setup(Json{{"soundFxEnabled", soundFxEnabled ? soundFxEnabled() : true},
                       {"soundBgEnabled", soundBgEnabled ? soundBgEnabled() : true}});
    showDialog(std::move(made), true);
}

// ---- tutorial ----

VMiniGameTutorial* MiniGameUI::tutorialOverlay() {
    VMiniGameDisplayRoot* root = m_screen ? m_screen->displayRoot() : nullptr;
    if (!root) return nullptr;
    if (!m_tutorial) {
        auto overlay = m_theme->createTutorial();
        overlay->hide = [this] { hideTutorial(); };
        overlay->setVisible(false);
        m_tutorial = root->layerTutorial->addChild(std::move(overlay));
    }
    return m_tutorial;
}

void MiniGameUI::showTutorial(const TutorialStep& step) {
    if (!tutorialOverlay()) return;
    VMiniGameTutorial& overlay = *m_tutorial;
    const bool wasVisible = overlay.visible();
    // Moving from one step straight to the next clears the old step before the new one is set up.
    // The overlay stays visible and keeps its resize listener.
    if (wasVisible) overlay.cleanup();
    // An empty wait text counts as no wait at all.
    overlay.waiting = step.wait && !step.wait->empty() ? step.wait : std::nullopt;
    if (overlay.label()) overlay.label()->setText(step.text);
    overlay.setTarget(step.target);
    // A target object takes precedence; the zone is used only without one.
    overlay.targetZone = step.target ? std::nullopt : step.targetZone;
    // "none" only starts the delay and "button" shows the next control at once. Any other trigger
    // listens on the target, if there is one, and starts the delay as well.
    if (step.trigger == "none") {
        overlay.delayNext(step.delayMs);
    } else if (step.trigger == "button") {
        overlay.showNext();
    } else {
        if (overlay.target()) overlay.addTrigger(overlay.target());
        overlay.delayNext(step.delayMs);
    }
    overlay.next = step.next;
    overlay.resize(m_screen->width(), m_screen->height());
    if (!wasVisible) {
        overlay.setVisible(true);
        m_screen->signalResized.remove(m_tutorialResize);
        m_tutorialResize = m_screen->signalResized.add([this](float w, float h) {
            if (m_tutorial) m_tutorial->resize(w, h);
        });
    }
    // Runs last, when the overlay is already laid out and visible, so the callback may rely on it.
    if (step.show) step.show();
}

void MiniGameUI::showTutorialWaiting(std::function<void()> next) {
    TutorialStep step;
    step.next = std::move(next);
    showTutorial(step);
}

void MiniGameUI::hideTutorial() {
    // The resize listener exists only while the overlay is visible, so a hidden one has nothing to
    // undo and a repeated call does no harm.
    if (!m_tutorial || !m_tutorial->visible()) return;
    m_tutorial->cleanup();
    m_tutorial->setVisible(false);
    m_screen->signalResized.remove(m_tutorialResize);
    m_tutorialResize = 0;
}

// ---- alerts and errors ----

VMiniGameDialogMessage* MiniGameUI::showAlert(const std::string& text, const std::optional<std::string>& title) {
    VMiniGameDisplayRoot* root = m_screen ? m_screen->displayRoot() : nullptr;
    if (!root) return nullptr;
    auto made = m_theme->createDialogMessage();
    VMiniGameDialogMessage* dialog = made.get();
    dialog->resize(static_cast<float>(m_theme->dialogPromptW), static_cast<float>(m_theme->dialogPromptH));
    if (dialog->title()) {
        // Without a title the label is hidden, so the theme's default text does not show.
        dialog->title()->setVisible(title.has_value());
        if (title) dialog->title()->setText(*title);
    }
    if (dialog->message()) dialog->message()->setText(text);
    auto centre = [dialog](float w, float h) {
        dialog->setPosition(static_cast<float>(halfDown(w - dialog->w())),
                            static_cast<float>(halfDown(h - dialog->h())));
    };
    centre(m_screen->width(), m_screen->height());
    // The connection is shared with the close handler, which has to remove it: the listener holds
    // a raw pointer to the dialog.
    auto connection = std::make_shared<platform::SignalConnection>(m_screen->signalResized.add(centre));
    std::weak_ptr<bool> alive = m_alive;
    if (dialog->close()) {
        dialog->close()->click = [this, alive, dialog, connection] {
            if (alive.expired()) return;
            dialog->signalClosed.dispatch();
            m_screen->signalResized.remove(*connection);
            // Taken away at once, destroyed on the next tick: this handler belongs to the
            // dialog's own close button, which is still running it.
            dialog->setVisible(false);
            dialog->setTouchable(false);
            // The handle is looked up again on the next tick. If the dialog was destroyed in the
            // meantime, the cast gives null and nothing is done.
            platform::EventLoop::current().callLater([handle = dialog->handle()] {
                auto* gone = dynamic_cast<VMiniGameDialogMessage*>(handle.get());
                if (!gone) return;
                gone->dispose();
                if (auto* parent = gone->parent()) parent->removeChild(gone);
            });
        };
    }
    root->addChild(std::move(made));
    return dialog;
}

// For the code "timeout" and the text "Login" the result is "Login: timeout". If the language has
// "lib.error.timeout", its translation comes first and "(Login: timeout)" follows on a new line.
// An empty text is replaced by the general error text.
std::string MiniGameUI::errorText(const Value& error, const std::string& text) const {
    const std::string code = messageOf(error);
    const std::string context = text.empty() ? t("lib.error.text") : text;
    if (!code.empty()) {
        const std::string key = "lib.error." + code;
        if (m_lang && m_lang->has(key)) return m_lang->t(key) + "\n(" + context + ": " + code + ")";
        return context + ": " + code;
    }
    // Only an empty string gets here, and it has nothing to add after the colon.
    if (error.isString()) return context + ": ";
    // No code at all: the error's JSON text (a record without a message, null, a number).
    return context + ": " + (error.isJson() ? error.json().dump() : std::string("null"));
}

VMiniGameDialogMessage* MiniGameUI::showError(const Value& error, const std::string& text) {
    return showAlert(errorText(error, text), t("lib.error.title"));
}

VMiniGameDialogMessage* MiniGameUI::showNotAvailable() { return showAlert(t(std::string(shell_texts::kNotAvailable))); }

// ---- splash ----

bool MiniGameUI::splashOnStage() const { return m_splashView && !m_splashOwned; }

void MiniGameUI::showSplash(const std::optional<std::string>& text) {
    if (!m_screen) return;
    if (!m_splashView) {
        m_splashOwned = m_theme->createSplashScreen([screen = m_screen] { return screen->clockMs(); });
        m_splashView = m_splashOwned.get();
    }
    // Cancels a hide that is still pending, otherwise the splash would vanish just after being
    // shown again.
    if (m_splashHideTween) {
        m_splashHideTween->kill();
        m_splashHideTween.reset();
    }
    m_splashView->resize(m_screen->stageWidth(), m_screen->stageHeight());
    // True only when the splash is off the stage. The listener and the move to the layer happen
    // together, so repeated calls only resize the view and change its text.
    if (m_splashOwned) {
        VMiniGameSplashScreen* splash = m_splashView;
        m_splashResize = m_screen->signalResizedStage.add([splash](float w, float h) { splash->resize(w, h); });
        m_screen->nativeLayer().addChild(std::move(m_splashOwned));
    }
    if (text) m_splashView->showText(*text);
    else m_splashView->showLoading();
}

void MiniGameUI::hideSplash() {
    // A second call while a hide is pending changes nothing, nor does one when the splash is not
    // on the stage.
    if (m_splashHideTween || !splashOnStage()) return;
    std::weak_ptr<bool> alive = m_alive;
    m_splashHideTween = m_screen->tweens().delayedCall(kSplashHideSeconds, [this, alive] {
        if (alive.expired()) return;
        m_splashHideTween.reset();
        m_screen->signalResizedStage.remove(m_splashResize);
        m_splashResize = 0;
        // Ownership comes back from the layer as the base type. The cast is valid because the
        // object is m_splashView, and keeping it lets the next showSplash reuse the same view.
        auto detached = m_screen->nativeLayer().removeChild(m_splashView);
        m_splashOwned.reset(static_cast<VMiniGameSplashScreen*>(detached.release()));
    });
}

// ---- loading overlays and home ----

void MiniGameUI::showFollowing(Container* view, platform::SignalConnection& connection) {
    // Visibility stands for being connected. A view already visible returns early, otherwise its
    // connection would be overwritten and the old listener could no longer be removed.
    if (view->visible()) return;
    view->resize(m_screen->width(), m_screen->height());
    connection = m_screen->signalResized.add([view](float w, float h) { view->resize(w, h); });
    view->setVisible(true);
}

void MiniGameUI::hideFollowing(Container* view, platform::SignalConnection& connection) {
    // The view is null if it was never shown, so hiding before the first showing is allowed.
    if (!view || !view->visible()) return;
    m_screen->signalResized.remove(connection);
    connection = 0;
    view->setVisible(false);
}

void MiniGameUI::showLoadingModal() {
    VMiniGameDisplayRoot* root = m_screen ? m_screen->displayRoot() : nullptr;
    if (!root) return;
    if (!m_loadingModal) {
        auto view = m_theme->createLoadingModal();
        // The view has to start hidden, or showFollowing would take it as shown and neither size
        // nor connect it.
        view->setVisible(false);
        m_loadingModal = root->layerModal->addChild(std::move(view));
    }
    showFollowing(m_loadingModal, m_loadingModalResize);
}

void MiniGameUI::hideLoadingModal() { hideFollowing(m_loadingModal, m_loadingModalResize); }

// Shares the modal layer with the loading modal but has its own view and connection, so each can
// be hidden while the other stays.
void MiniGameUI::showLoading() {
    VMiniGameDisplayRoot* root = m_screen ? m_screen->displayRoot() : nullptr;
    if (!root) return;
    if (!m_loading) {
        auto view = m_theme->createLoading();
        view->setVisible(false);
        m_loading = root->layerModal->addChild(std::move(view));
    }
    showFollowing(m_loading, m_loadingResize);
}

void MiniGameUI::hideLoading() { hideFollowing(m_loading, m_loadingResize); }

void MiniGameUI::showHome(std::function<void(bool)> connectFn) {
    VMiniGameDisplayRoot* root = m_screen ? m_screen->displayRoot() : nullptr;
    if (!root) return;
    if (!m_home) {
        auto view = m_theme->createHomeScreen();
        view->setVisible(false);
        m_home = root->layerViews->addChild(std::move(view));
    }
    // Replaced on each call, even when the home screen is already visible, so the latest callback
    // applies.
    m_home->connectFn = std::move(connectFn);
    showFollowing(m_home, m_homeResize);
}

void MiniGameUI::hideHome() { hideFollowing(m_home, m_homeResize); }

}
