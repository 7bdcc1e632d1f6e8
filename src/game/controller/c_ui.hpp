#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/services/run_screens.hpp"
#include "game/view/ui/dialog_sizes.hpp"
#include "lib/minigames/view/mini_game_ui.hpp"
#include "lib/utils/json.hpp"
#include "platform/signals/signal.hpp"

namespace lib {
class VMiniGameDialog;
class VMiniGameDialogConfirm;
struct FacebookRanking;
}

namespace game {

class LevelScore;
class Member;
class VArcade;
class VGUI;
class VMain;
class VMainMenu;
class VShop;
class Theme;
class VWorldCup;
class WorldCupEpisode;
struct WorldCupLevel;

// The game's screen flow: the shell's UI controller with the game's theme, the two screens that
// are always there (the main frame with its header and view stack, and the run HUD), one of
// each full screen (menu, World Cup list, arcade results, shop) and every move between screens
// and dialogs. The run reaches it through G.screens. The rules behind the screens (the current
// step, prices, what is offered) belong to CWorldCup, CShop and WorldCupEpisode.
//
//   init ─ dialogs below the header band ─ showUIMenus
//   showMenu ─ menu scene, header "menu", main menu ─ "home" hint
//   showWorldCup ─ list newest first, centred on the current step ─ match-begin / gate dialogs
//   run: showUIGame ─ showUIEvent … ─ showContinueDialog ─ showGameOver ─ match end / arcade
//
// One file per screen:
//   c_ui.cpp                  init, frames, header, view stack, menu, rankings, the run's prompts
//   c_ui_world_cup.cpp        World Cup list, ranking, match begin, gates, the lives dialog
//   c_ui_shop.cpp             the shop
//   c_ui_continue_offer.cpp   the continue offer after a fall
//   c_ui_run_end.cpp          match end and the next match's reveal, arcade results, friend beaten
class CUI : public lib::MiniGameUI, public RunScreens {
public:
    CUI();
    ~CUI() override;

    unsigned defaultDialogW = kDefaultDialogW;
    unsigned defaultDialogH = kDefaultDialogH;
    unsigned defaultDialogMediumH = kDefaultDialogMediumH;

    // Once the registry is filled.
    void init();
    lib::Promise addView(lib::Container* view);
    lib::Promise removeView(lib::Container* view, bool dispose = false);
    void showUIMenus();

    // ---- what the run calls (RunScreens) ----
    lib::Promise showMenu() override;
    void showUIGame() override;
    void showUIEvent(const std::string& type, const lib::Value& value) override;
    lib::Promise showContinueDialog() override;
    void showGameOver(const LevelScore& score) override;
    void showAddBalls() override;
    lib::Promise showBuyTokens() override;
    lib::Promise showWorldCup(bool center = true) override;
    // The run's prompts are kept until answered, so that the end of their run can close them.
    lib::Promise showConfirm(const std::string& text) override;
    void closeRunDialogs() override;
    void showLoadingModal() override { lib::MiniGameUI::showLoadingModal(); }
    void hideLoadingModal() override { lib::MiniGameUI::hideLoadingModal(); }
    void setBackgroundVisible(bool visible) override;

    // ---- World Cup ----
    lib::Promise showWorldCupRanking();
    void showWorldCupMatchBegin(const std::shared_ptr<WorldCupLevel>& level);
    void showWorldCupGate(const std::shared_ptr<WorldCupEpisode>& episode);
    void showWorldCupGateFriends(const std::shared_ptr<WorldCupEpisode>& episode);

    // ---- shop ----
    lib::Promise showShop(int selectedIndex = 1);

    // ---- after a run ----
    lib::Promise showWorldCupMatchEnd(const LevelScore& score);
    lib::Promise showArcade(const LevelScore& score);
    void showFriendBeaten(const LevelScore& score, const std::shared_ptr<WorldCupLevel>& level,
                          const std::shared_ptr<lib::FacebookRanking>& ranking);

    // Null before their first showing.
    VMain* main = nullptr;  // owned by the views layer
    VGUI* gui = nullptr;
    VMainMenu* mainMenu() const { return m_mainMenu; }
    VWorldCup* worldCup() const { return m_worldCup; }
    VArcade* arcade() const { return m_arcade; }
    VShop* shop() const { return m_shop; }
    // The game's theme, once the shell's set-up made it; null before.
    Theme* gameTheme() const { return m_theme; }

protected:
    std::unique_ptr<lib::MiniGameTheme> createTheme(lib::MiniGameTheme::Context context) override;

private:
    void setHeaderType(const std::string& type);
    // A full screen made on first use becomes a (hidden) child of the main frame's view stack.
    void adoptScreen(std::unique_ptr<lib::Container> screen);
    // The play button of a match: without lives the lives hint or the lives dialog, else the run.
    void playLevel(const std::shared_ptr<WorldCupLevel>& level, lib::VMiniGameDialog* dialog);
    // The friends' ranking of a field; rejected when the game object has no rankings.
    lib::Promise friendsRanking(const std::string& field, double own, double maxAge);
    // The friends' ranking of one level's high score (own score: the profile's, when it has one).
    lib::Promise levelRanking(std::uint32_t levelId, double maxAge);
    // `use` gets the ranking once it arrives, while this controller lives; failures only leave
    // the screens as they were.
    void whenRanked(const lib::Promise& answer, std::function<void(const std::shared_ptr<lib::FacebookRanking>&)> use);
    void showBallsDialog();
    void revealNext(int playedIndex, std::uint32_t starsBefore, std::uint32_t runStars);
    void analyticsPage(const std::string& page);
    lib::Json& config();
    Member& profile();
    // A deferred call on the game's tweens that is dropped with this controller.
    void later(double seconds, std::function<void()> call);

    VMainMenu* m_mainMenu = nullptr;  // owned by the main frame's view stack
    VWorldCup* m_worldCup = nullptr;
    VArcade* m_arcade = nullptr;
    VShop* m_shop = nullptr;
    Theme* m_theme = nullptr;                 // owned by the shell as its theme
    platform::ScopedConnection m_screenSize;  // G.width and G.height follow the screen
    platform::ScopedConnection m_mainResize;
    platform::ScopedConnection m_guiResize;
    std::vector<lib::VMiniGameDialogConfirm*> m_runPrompts;  // open, owned by the dialog layer
    std::function<void()> m_refuseContinueOffer;             // while an offer is open
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
