/*
 * Builds the main frame, the run HUD and the main menu on first use, then switches between them by
 * visibility and through the main frame's view stack. The display layers own what is built, while
 * the controller keeps raw pointers for later calls. Handlers that may fire late hold a weak
 * reference to m_alive and do nothing once the controller is gone. Menu screens need showUIMenus
 * to have made the main frame first, and banners need showUIGame to have made the HUD. Prompts
 * opened during a run are remembered so that closeRunDialogs can answer them.
 */
#include "game/controller/c_ui.hpp"

#include <limits>
#include <utility>
#include <vector>

#include "game/controller/c_run.hpp"
#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/services/c3d.hpp"
#include "game/services/i_tutorial.hpp"
#include "game/view/theme.hpp"
#include "game/view/ui/game/v_gui.hpp"
#include "game/view/ui/game/v_gui_event.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/main/v_main_menu.hpp"
#include "lib/localization/lang.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_facebook.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/minigames/model/mini_game_ranking.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog_confirm.hpp"
#include "lib/minigames/view/mini_game_screen.hpp"
#include "lib/minigames/view/v_mini_game_dialog_view_stack.hpp"
#include "lib/minigames/view/v_mini_game_display_root.hpp"
#include "lib/multiplatform/achievements/achievements_api.hpp"
#include "lib/multiplatform/analytics/analytics_api.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/widgets/assets.hpp"
#include "lib/widgets/containers/view_stack.hpp"
#include "lib/widgets/display/image.hpp"
#include "platform/tween/tween_manager.hpp"

namespace game {

namespace {
lib::Logger& log() { return lib::Log::use("CUI"); }

// Dialogs stand below the header band.
constexpr unsigned kDialogTop = 100;

}

CUI::CUI() = default;

CUI::~CUI() = default;

std::unique_ptr<lib::MiniGameTheme> CUI::createTheme(lib::MiniGameTheme::Context context) {
    // The cache is null when the screen is not also an Assets.
    auto* cache = dynamic_cast<lib::Assets*>(&screen());
    auto theme = std::make_unique<Theme>(std::move(context), cache);
    // The caller takes ownership; moving the unique_ptr leaves the object where it is, so this
    // pointer stays valid as long as the theme lives.
    m_theme = theme.get();
    return theme;
}

lib::Json& CUI::config() { return game()->config(); }

// Precondition: G::member is set.
Member& CUI::profile() { return *G::member; }

void CUI::later(double seconds, std::function<void()> call) {
    // Only a weak reference goes into the call. A shared one would keep the flag alive by itself,
    // and the test would never see the controller go.
    std::weak_ptr<bool> alive = m_alive;
    screen().tweens().delayedCall(seconds, [alive, call = std::move(call)] {
        if (!alive.expired()) call();
    });
}

void CUI::analyticsPage(const std::string& page) {
    if (auto& analytics = game()->external().analytics) analytics->page(page);
}

// ---- frames ----

void CUI::init() {
    if (auto* root = screen().displayRoot()) root->layerDialogs->paddingT = kDialogTop;
    G::width = screen().width();
    G::height = screen().height();
    m_screenSize = platform::ScopedConnection(screen().signalResized, screen().signalResized.add([](float w, float h) {
        G::width = w;
        G::height = h;
    }));
    showUIMenus();
}

// Builds the main frame once, on the first call that finds a display root; later calls only hide
// the HUD and show the frame again.
void CUI::showUIMenus() {
    if (gui) gui->setVisible(false);
    auto* root = screen().displayRoot();
    if (!main && root) {
        auto made = std::make_unique<VMain>(static_cast<Theme&>(theme()));
        main = made.get();
        main->setVisible(true);
        // The resize signal reports later changes only, so the current size is applied by hand.
        main->resize(screen().width(), screen().height());
        lib::MiniGame& owner = *game();
        VHeader::Setup header;
        header.member = &profile();
        header.portalMember = &owner.account();
        header.tokenFn = [this] { showBuyTokens(); };
        header.premiumFn = [this] {
            if (game()->payments) game()->payments->showPayments();
        };
        header.ballFn = [this] { showAddBalls(); };
        header.shopFn = [this] { showShop(); };
        header.requestsFn = [this] {
            if (game()->facebook) game()->facebook->showAcceptRequests(true).silent();
        };
        header.optionsFn = [this] { showOptions(); };
        header.rankingFn = [this] { showWorldCupRanking(); };
        // The achievements entry is filled in only for an enabled service; otherwise its type and
        // callback keep their defaults.
        if (auto& achievements = owner.external().achievements; achievements && achievements->enabled()) {
            header.achievementsType = achievements->type();
            header.achievementsFn = [this] { game()->external().achievements->show(); };
        }
        // Without an offerwall provider the "Free" button is not shown.
        if (owner.external().offerwall && owner.external().offerwall->isAvailable()) {
            header.offerwallFn = [this] {
                if (game()->payments) game()->payments->showOfferwall();
            };
        }
        main->header->setup(header);
        m_mainResize = platform::ScopedConnection(
            screen().signalResized, screen().signalResized.add([this](float w, float h) { main->resize(w, h); }));
        root->layerViews->addChild(std::move(made));
    }
    // Tested again because main is still null when there was no display root to build it on.
    if (main) main->setVisible(true);
}

// Swaps the menus for the HUD: the main frame is hidden, leftover dialogs are closed, then the HUD
// is made if needed and set up for this run.
void CUI::showUIGame() {
    if (main) main->setVisible(false);
    auto* root = screen().displayRoot();
    // The run plays with no dialog over it: one left from the menus (a share offer whose
    // ranking came late, say) goes as if closed unanswered.
    if (root) {
        // A copy, because closing a dialog can take it out of the layer's own list during the
        // loop.
        const std::vector<lib::Container*> left = root->layerDialogs->views();
        for (lib::Container* view : left) {
            auto* dialog = dynamic_cast<lib::VMiniGameDialog*>(view);
            if (!dialog) continue;
            if (dialog->closeFn) dialog->closeFn();  // as its close button: owners hear signalClosed
            else hideDialog(dialog);
        }
    }
    if (!gui && root) {
        auto made = std::make_unique<VGUI>();
        gui = made.get();
        gui->resize(screen().width(), screen().height());
        m_guiResize = platform::ScopedConnection(
            screen().signalResized, screen().signalResized.add([this](float w, float h) { gui->resize(w, h); }));
        root->layerViews->addChild(std::move(made));
    }
    if (!gui) return;
    VGUI::Setup setup;
    // Set on each call, so a HUD kept from an earlier run follows the current runner.
    setup.player = G::runner();
    setup.pauseFn = [] { G::crun->pauseGame(); };
    gui->setup(setup);
    gui->setVisible(true);
}

void CUI::showUIEvent(const std::string& type, const lib::Value& value) {
    // Banners sent before the first showUIGame are dropped.
    if (!gui) return;
    VGUIEvent::Setup banner;
    banner.type = type;
    const lib::Json& json = value.json();
    // Numbers are formatted by the language when there is one; strings are taken as they are,
    // without JSON quoting, and other values fall back to toString.
    if (json.is_number()) banner.text = game()->lang ? game()->lang->number(json.get<double>()) : value.toString();
    else banner.text = json.is_string() ? json.get<std::string>() : value.toString();
    // A "distance" banner gets 3, "powerup" 2 and "score" 1; other types get 0.
    banner.priority = type == "score" ? 1 : type == "powerup" ? 2 : type == "distance" ? 3 : 0;
    gui->event()->setup(banner);
}

void CUI::setBackgroundVisible(bool visible) {
    if (main && main->background) main->background->setVisible(visible);
}

void CUI::setHeaderType(const std::string& type) {
    if (main) main->setType(type);
}

lib::Promise CUI::addView(lib::Container* view) {
    if (!main || !view) return lib::Promise::resolvedWith();
    // The view must already be a child of the stack, which adoptScreen sees to. A stranger is
    // logged and answered with a resolved promise, so the caller's chain goes on.
    if (view->parent() != main->views) {
        log().warn("addView: the view is not a screen of the main frame");
        return lib::Promise::resolvedWith();
    }
    return main->views->addView(view, true);
}

lib::Promise CUI::removeView(lib::Container* view, bool dispose) {
    if (!main) return lib::Promise::resolvedWith();
    return main->views->removeView(view, dispose);
}

// Needs main to exist; showMenu returns earlier when it does not. The screen is hidden before it
// joins the stack, so it does not appear until addView shows it.
void CUI::adoptScreen(std::unique_ptr<lib::Container> screen) {
    screen->setVisible(false);
    main->views->addChild(std::move(screen));
}

// ---- menu ----

lib::Promise CUI::showMenu() {
    // The menu scene is prepared even when no main frame can be made.
    G::c3d->initMenuScene();
    showUIMenus();
    setHeaderType(VHeader::TYPE_MENU);
    if (!main) return lib::Promise::resolvedWith();
    if (!m_mainMenu) {
        auto made = std::make_unique<VMainMenu>(static_cast<Theme&>(theme()));
        m_mainMenu = made.get();
        adoptScreen(std::move(made));
    }
    VMainMenu::Setup setup;
    setup.worldCupFn = [this] { showWorldCup(true); };
    setup.arcadeFn = [] { G::crun->startArcade(); };
    m_mainMenu->setup(setup);
    std::weak_ptr<bool> alive = m_alive;
    // Shared by both outcomes below, so the hint comes whether or not the view's showing succeeds.
    // The flag is tested first, before this is touched.
    auto hint = [this, alive] {
        if (!alive.expired() && m_mainMenu) G::tutorial->home(m_mainMenu->worldcup);
    };
    return addView(m_mainMenu)
        .then(
            [hint](const lib::Value& shown) -> lib::Value {
                hint();
                return shown;
            },
            [hint](const lib::Value& reason) -> lib::Value {
                hint();
                // Wrapping a rejected promise keeps the failure going; returning the bare reason
                // would hand callers a success.
                return lib::Value(lib::Promise::rejectedWith(reason));
            });
}

// ---- rankings (the World Cup dialogs and the result screens) ----

lib::Promise CUI::friendsRanking(const std::string& field, double own, double maxAge) {
    if (!game()->ranking) return lib::Promise::rejectedWith("no ranking");
    return game()->ranking->getRanking(field, own, maxAge);
}

lib::Promise CUI::levelRanking(std::uint32_t levelId, double maxAge) {
    const Member& member = profile();
    // NaN stands for no score of one's own: with three stored scores, level 2 has one and level 3
    // gives NaN.
    const double own = levelId < member.highScores.size() ? static_cast<double>(member.highScores[levelId])
                                                          : std::numeric_limits<double>::quiet_NaN();
    return friendsRanking("highScores[" + std::to_string(levelId) + "]", own, maxAge);
}

void CUI::whenRanked(const lib::Promise& answer,
                     std::function<void(const std::shared_ptr<lib::FacebookRanking>&)> use) {
    std::weak_ptr<bool> alive = m_alive;
    answer
        .success([alive, use = std::move(use)](const lib::Value& value) {
            if (alive.expired()) return;
            // An answer that holds no ranking is ignored.
            if (auto ranking = lib::MiniGameRanking::rankingOf(value)) use(ranking);
        })
        .silent();
}

// ---- the run's prompts ----

lib::Promise CUI::showConfirm(const std::string& text) {
    lib::MiniGameUI::ConfirmPrompt prompt = openConfirm(text);
    if (lib::VMiniGameDialogConfirm* dialog = prompt.dialog) {
        // The pointer is not owned, so it must leave the list when the prompt hides, before it can
        // dangle.
        m_runPrompts.push_back(dialog);
        // Answered either way, the prompt hides (and is disposed): it is no longer open.
        dialog->signalHide.addOnce([this, dialog] { std::erase(m_runPrompts, dialog); });
    }
    return prompt.answer;
}

void CUI::closeRunDialogs() {
    // The member is emptied before the call, so a nested closeRunDialogs cannot refuse the same
    // offer twice.
    if (auto refuse = std::exchange(m_refuseContinueOffer, nullptr)) refuse();
    // The list is moved out first: answering false hides the prompt, and its hide handler erases
    // from m_runPrompts, which would upset a loop over the member itself.
    for (lib::VMiniGameDialogConfirm* prompt : std::exchange(m_runPrompts, {})) {
        if (prompt->confirmFn) prompt->confirmFn(false);
    }
}

}
