#include "game/controller/c_ui.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/controller/c_powerup.hpp"
#include "game/controller/c_run.hpp"
#include "game/controller/c_shop.hpp"
#include "game/controller/c_world_cup.hpp"
#include "game/g.hpp"
#include "game/model/member.hpp"
#include "game/model/premium_items.hpp"
#include "game/model/worldcup/world_cup_episode.hpp"
#include "game/model/worldcup/world_cup_item.hpp"
#include "game/model/worldcup/world_cup_level.hpp"
#include "game/services/c3d.hpp"
#include "game/services/game_social.hpp"
#include "game/services/i_tutorial.hpp"
#include "game/services/shirt_preview.hpp"
#include "game/view/theme.hpp"
#include "game/view/ui/game/v_gui.hpp"
#include "game/view/ui/game/v_gui_event.hpp"
#include "game/view/ui/main/v_header.hpp"
#include "game/view/ui/main/v_main.hpp"
#include "game/view/ui/main/v_main_menu.hpp"
#include "game/view/ui/main/v_purchase_balls_button.hpp"
#include "game/view/ui/shop/v_shop.hpp"
#include "game/view/ui/worldcup/v_world_cup.hpp"
#include "game/view/ui/worldcup/v_world_cup_balls_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_gate_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_gate_friends_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_match_begin_dialog.hpp"
#include "game/view/ui/worldcup/v_world_cup_ranking_dialog.hpp"
#include "lib/localization/lang.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_facebook.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/minigames/model/facebook_ranking.hpp"
#include "lib/minigames/model/mini_game_ranking.hpp"
#include "lib/minigames/view/mini_game_screen.hpp"
#include "lib/minigames/view/v_mini_game_dialog_view_stack.hpp"
#include "lib/minigames/view/v_mini_game_display_root.hpp"
#include "lib/multiplatform/achievements/achievements_api.hpp"
#include "lib/multiplatform/analytics/analytics_api.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/widgets/assets.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/containers/view_stack.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/timer.hpp"
#include "platform/tween/tween_manager.hpp"

namespace game {

namespace {
lib::Logger& log() { return lib::Log::use("CUI"); }

// The first World Cup year: every four years after it is one episode gate passed.
constexpr std::uint32_t kFirstYear = 2014;
// Dialogs stand below the header band.
constexpr unsigned kDialogTop = 100;

}  // namespace

CUI::CUI() = default;

CUI::~CUI() = default;

std::unique_ptr<lib::MiniGameTheme> CUI::createTheme(lib::MiniGameTheme::Context context) {
    auto* cache = dynamic_cast<lib::Assets*>(&screen());
    auto theme = std::make_unique<Theme>(std::move(context), cache);
    m_theme = theme.get();
    return theme;
}

lib::Json& CUI::config() { return game()->config(); }

Member& CUI::profile() { return *G::member; }

void CUI::later(double seconds, std::function<void()> call) {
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

void CUI::showUIMenus() {
    if (gui) gui->setVisible(false);
    auto* root = screen().displayRoot();
    if (!main && root) {
        auto made = std::make_unique<VMain>(static_cast<Theme&>(theme()));
        main = made.get();
        main->setVisible(true);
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
    if (main) main->setVisible(true);
}

void CUI::showUIGame() {
    if (main) main->setVisible(false);
    auto* root = screen().displayRoot();
    // The run plays with no dialog over it: one left from the menus (a share offer whose
    // ranking came late, say) goes as if closed unanswered.
    if (root) {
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
    setup.player = G::mainplayer;
    setup.pauseFn = [] {
        if (G::crun) G::crun->pauseGame();
    };
    gui->setup(setup);
    gui->setVisible(true);
}

void CUI::showUIEvent(const std::string& type, const lib::Value& value) {
    if (!gui) return;
    VGUIEvent::Setup banner;
    banner.type = type;
    const lib::Json& json = value.json();
    if (json.is_number()) banner.text = game()->lang ? game()->lang->number(json.get<double>()) : value.toString();
    else banner.text = json.is_string() ? json.get<std::string>() : value.toString();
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

void CUI::adoptScreen(std::unique_ptr<lib::Container> screen) {
    screen->setVisible(false);
    main->views->addChild(std::move(screen));
}

// ---- menu ----

lib::Promise CUI::showMenu() {
    if (G::c3d) G::c3d->initMenuScene();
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
    setup.arcadeFn = [] {
        if (G::crun) G::crun->startArcade();
    };
    m_mainMenu->setup(setup);
    std::weak_ptr<bool> alive = m_alive;
    auto hint = [this, alive] {
        if (!alive.expired() && G::ctutorial && m_mainMenu) G::ctutorial->home(m_mainMenu->worldcup);
    };
    return addView(m_mainMenu).then(
        [hint](const lib::Value& shown) -> lib::Value {
            hint();
            return shown;
        },
        [hint](const lib::Value& reason) -> lib::Value {
            hint();
            return lib::Value(lib::Promise::rejectedWith(reason));
        });
}

// ---- World Cup ----

lib::Promise CUI::showWorldCup(bool center) {
    showUIMenus();
    setHeaderType(VHeader::TYPE_WORLDCUP);
    if (!main || !G::cworldcup) return lib::Promise::resolvedWith();
    const std::vector<WorldCupItem>& items = G::cworldcup->generateWorldCupItems();
    std::vector<std::shared_ptr<WorldCupItem>> matches;
    matches.reserve(items.size());
    for (const WorldCupItem& item : items) matches.push_back(std::make_shared<WorldCupItem>(item));
    const std::shared_ptr<WorldCupItem> first = matches.empty() ? nullptr : matches.front();
    std::reverse(matches.begin(), matches.end());

    // The current step counted from the newest row: levels unlocked plus the gates passed. A
    // gate the player stands at, still locked, is the step itself, not one passed.
    const Member& member = profile();
    long long gatesPassed =
        member.episode && member.episode->year >= kFirstYear ? (member.episode->year - kFirstYear) / 4 : 0;
    if (gatesPassed > 0 && !member.episode->unlocked) --gatesPassed;
    long long index = static_cast<long long>(matches.size()) - (member.unlockedLevel + 1 + gatesPassed);
    index = std::clamp<long long>(index, 0, std::max<long long>(0, static_cast<long long>(matches.size()) - 1));

    if (!m_worldCup) {
        auto made = std::make_unique<VWorldCup>();
        m_worldCup = made.get();
        adoptScreen(std::move(made));
    }
    VWorldCup::Setup setup;
    setup.matches = matches;
    setup.playFn = [this](const std::shared_ptr<WorldCupLevel>& level) { showWorldCupMatchBegin(level); };
    setup.workdcupGateFn = [this](const std::shared_ptr<WorldCupEpisode>& episode) { showWorldCupGate(episode); };
    setup.backFn = [this] { showMenu(); };
    m_worldCup->setup(std::move(setup));

    std::weak_ptr<bool> alive = m_alive;
    const int row = static_cast<int>(index);
    return addView(m_worldCup).then([this, alive, center, row, first, matches](const lib::Value& shown) -> lib::Value {
        if (alive.expired() || !center || matches.empty() || !m_worldCup) return shown;
        m_worldCup->centerAt(row);
        if (!G::ctutorial) return shown;
        if (matches[static_cast<std::size_t>(row)] == first) {
            G::ctutorial->worldcup(m_worldCup->list()->getItemRenderer(row));
        } else if (profile().lives < 1 && main) {
            G::ctutorial->balls(main->header->balls);
        }
        return shown;
    });
}

lib::Promise CUI::friendsRanking(const std::string& field, double own, double maxAge) {
    if (!game()->ranking) return lib::Promise::rejectedWith("no ranking");
    return game()->ranking->getRanking(field, own, maxAge);
}

lib::Promise CUI::levelRanking(std::uint32_t levelId, double maxAge) {
    const Member& member = profile();
    const double own = levelId < member.highScores.size() ? static_cast<double>(member.highScores[levelId])
                                                          : std::numeric_limits<double>::quiet_NaN();
    return friendsRanking("highScores[" + std::to_string(levelId) + "]", own, maxAge);
}

void CUI::whenRanked(const lib::Promise& answer, std::function<void(const std::shared_ptr<lib::FacebookRanking>&)> use) {
    std::weak_ptr<bool> alive = m_alive;
    answer
        .success([alive, use = std::move(use)](const lib::Value& value) {
            if (alive.expired()) return;
            if (auto ranking = lib::MiniGameRanking::rankingOf(value)) use(ranking);
        })
        .silent();
}

lib::Promise CUI::showWorldCupRanking() {
    auto* dialog = getDialog<VWorldCupRankingDialog>();
    VWorldCupRankingDialog::Setup setup;
    setup.inviteFn = [] { G::cfacebook->sendRequestAskLives().silent(); };
    dialog->setup(setup);
    whenRanked(friendsRanking("unlockedLevel", profile().unlockedLevel, lib::MiniGameRanking::UPDATE_DELAY),
               [dialog](const std::shared_ptr<lib::FacebookRanking>& ranking) { dialog->setupRanking(ranking->ranking); });
    dialog->resize(static_cast<float>(defaultDialogW), static_cast<float>(defaultDialogH));
    return showDialog(dialog, false);
}

void CUI::playLevel(const std::shared_ptr<WorldCupLevel>& level, lib::VMiniGameDialog* dialog) {
    if (profile().lives < 1) {
        const bool hinted = G::ctutorial && main && G::ctutorial->balls(main->header->balls);
        if (!hinted) showAddBalls();
        return;
    }
    if (dialog) hideDialog(dialog);
    if (G::crun && level) G::crun->startLevel(level->id);
}

void CUI::showWorldCupMatchBegin(const std::shared_ptr<WorldCupLevel>& level) {
    if (!level) return;
    auto* dialog = getDialog<VWorldCupMatchBeginDialog>();
    VWorldCupMatchBeginDialog::Setup setup;
    setup.level = level;
    setup.playFn = [this, level, dialog] { playLevel(level, dialog); };
    setup.inviteFn = [] { G::cfacebook->sendRequestAskLives().silent(); };
    dialog->setup(std::move(setup));
    whenRanked(levelRanking(level->id, lib::MiniGameRanking::UPDATE_DELAY),
               [dialog](const std::shared_ptr<lib::FacebookRanking>& ranking) { dialog->setupRanking(ranking->ranking); });
    dialog->resize(static_cast<float>(defaultDialogW), static_cast<float>(defaultDialogH));
    dialog->play();
    showDialog(dialog, false);
}

void CUI::showWorldCupGate(const std::shared_ptr<WorldCupEpisode>& episode) {
    if (!episode) return;
    analyticsPage("gate_" + std::to_string(episode->year));
    setHeaderType(VHeader::TYPE_WORLDCUP_UNLOCK);
    auto* dialog = getDialog<VWorldCupGateDialog>();
    VWorldCupGateDialog::Setup setup;
    setup.episode = episode;
    setup.inviteFn = [this, episode] { showWorldCupGateFriends(episode); };
    setup.buyBucksFn = [this, episode, dialog] {
        hideDialog(dialog);
        episode->buyWithBucks();
    };
    setup.buyTokensFn = [this, episode, dialog] {
        hideDialog(dialog);
        episode->buyWithTokens();
    };
    dialog->setup(std::move(setup));
    dialog->resize(static_cast<float>(defaultDialogW), static_cast<float>(defaultDialogH));
    dialog->signalClosed.addOnce([this] { setHeaderType(VHeader::TYPE_WORLDCUP); });
    showDialog(dialog, false);
}

void CUI::showWorldCupGateFriends(const std::shared_ptr<WorldCupEpisode>& episode) {
    if (!episode) return;
    analyticsPage("gate_friends_" + std::to_string(episode->year));
    auto* dialog = getDialog<VWorldCupGateFriendsDialog>();
    VWorldCupGateFriendsDialog::Setup setup;
    setup.episode = episode;
    setup.inviteFn = [episode] { episode->inviteFriends(); };
    dialog->setup(std::move(setup));
    dialog->resize(static_cast<float>(defaultDialogW), static_cast<float>(defaultDialogMediumH - 200));
    showDialog(dialog, false);
}

// ---- out of lives ----

void CUI::showAddBalls() {
    analyticsPage("addBalls");
    lib::Promise offer = G::cfacebook->canHaveFreeLives() ? G::cfacebook->showInvitePopupFreeLives()
                                                         : lib::Promise::rejectedWith(true);
    std::weak_ptr<bool> alive = m_alive;
    offer.otherwise([this, alive](const lib::Value&) {
             if (!alive.expired()) showBallsDialog();
         })
        .silent();
}

void CUI::showBallsDialog() {
    setHeaderType(VHeader::TYPE_PURCHASE_BALLS);
    auto* dialog = getDialog<VWorldCupBallsDialog>();
    VWorldCupBallsDialog::Setup setup;
    setup.shareMode = false;
    setup.member = &profile();
    std::weak_ptr<bool> alive = m_alive;
    setup.inviteFn = [this, alive, dialog] {
        G::cfacebook->sendRequestAskLives().always([this, alive, dialog] {
            if (!alive.expired()) hideDialog(dialog);
        });
    };
    setup.buyFn = [this, dialog] {
        const auto price = static_cast<std::int64_t>(premium_items::lives(config()));
        if (game()->payments && game()->payments->consumePremium(price, "lives")) {
            profile().addLife(Member::MAX_LIVES());
            hideDialog(dialog);
        }
    };
    dialog->setup(std::move(setup));
    dialog->resize(static_cast<float>(defaultDialogW), static_cast<float>(defaultDialogMediumH));
    dialog->signalClosed.addOnce([this] { setHeaderType(VHeader::TYPE_WORLDCUP); });
    showDialog(dialog, false);
}

// ---- shop ----

lib::Promise CUI::showBuyTokens() { return showShop(3); }

lib::Promise CUI::showShop(int selectedIndex) {
    analyticsPage("shop");
    showUIMenus();
    setHeaderType(VHeader::TYPE_SHOP);
    if (!main) return lib::Promise::resolvedWith();
    if (!m_shop) {
        auto made = std::make_unique<VShop>();
        m_shop = made.get();
        adoptScreen(std::move(made));
    }
    auto* preview = dynamic_cast<ShirtPreview*>(G::c3d);
    Member& member = profile();
    VShop::Setup setup;
    setup.selectedIndex = selectedIndex;
    setup.member = &member;
    setup.backFn = [this, preview] {
        if (preview) preview->unloadSkins();
        showMenu();
    };
    setup.ownedSkins = &member.skins;
    setup.currentSkin = member.selectedSkin;
    setup.previewSkinFn = [preview](std::uint32_t skin) {
        if (preview) preview->previewSkin(skin);
    };
    setup.buySkinFn = [](std::uint32_t skin) {
        if (G::cshop) G::cshop->buySkin(skin);
    };
    if (G::cpowerup) {
        // The visible power-ups as the profile holds them, so an upgrade shows at once.
        for (const auto& powerup : member.powerups) {
            const auto& visible = G::cpowerup->list;
            if (std::find(visible.begin(), visible.end(), powerup.get()) != visible.end()) setup.powerups.push_back(powerup);
        }
    }
    setup.upgradePowerupsFn = [](const std::string& name) {
        if (G::cshop) G::cshop->upgradePowerup(name);
    };
    setup.buyTokensFn = [](const std::string& key) {
        if (G::cshop) G::cshop->buyTokens(key);
    };
    setup.tabChangeFn = [this](int index) {
        if (index > 0) analyticsPage("shop_" + std::to_string(index));
        setHeaderType(index == 1 ? VHeader::TYPE_SHOP_DESIGNS : VHeader::TYPE_SHOP);
    };
    m_shop->setup(std::move(setup));
    return addView(m_shop);
}

}  // namespace game
