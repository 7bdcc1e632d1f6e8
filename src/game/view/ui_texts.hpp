#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

// The language keys the game's screens show: menus, World Cup list and dialogs, HUD and
// continue offer, shop, arcade results, tutorial steps and lessons, and the game's social
// stories, shares and requests. The screens take their keys from here (and the shell's from
// lib/minigames/view/theme/shell_texts.hpp); tests/game/view/ui_texts_test.cpp checks every
// language file in assets/lang against the same names. Texts with parameters name them in
// braces ("{year}", "{balls:Number}").
namespace game::ui_texts {

inline constexpr std::array<std::string_view, 5> kLanguages = {"en", "fr", "de", "pt", "es"};

// --- Menus and header ---------------------------------------------------------------------------------
inline constexpr std::string_view kMenuShop = "menus.shop";
inline constexpr std::string_view kMenuWorldCup = "menus.worldcup";
inline constexpr std::string_view kMenuArcade = "menus.arcade";
inline constexpr std::string_view kFree = "lib.general.free";
inline constexpr std::string_view kBallsFull = "wc.balls.full";

// --- Shared buttons and labels ------------------------------------------------------------------------
inline constexpr std::string_view kLevel = "lib.general.level";
inline constexpr std::string_view kLvl = "lib.general.lvl";
inline constexpr std::string_view kPlay = "lib.general.play";
inline constexpr std::string_view kPlayAgain = "lib.general.playAgain";
inline constexpr std::string_view kPurchase = "lib.general.purchase";
inline constexpr std::string_view kSelect = "lib.general.select";
inline constexpr std::string_view kContinue = "lib.general.continue";
inline constexpr std::string_view kReady = "lib.general.ready";
inline constexpr std::string_view kAskFriends = "lib.fb.ask";
inline constexpr std::string_view kInvite = "lib.fb.invite";
inline constexpr std::string_view kShare = "lib.fb.share";
inline constexpr std::string_view kConfirmExitGame = "general.confirmExitGame";

// --- World Cup -------------------------------------------------------------------------------------------
inline constexpr std::string_view kWorldCupTitle = "wc.title";
inline constexpr std::string_view kWorldCupYear = "wc.year";         // {year}
inline constexpr std::string_view kUnlockTitle = "wc.unlock.title";  // {year}
inline constexpr std::string_view kUnlockText = "wc.unlock.text";
inline constexpr std::string_view kUnlockFriendsTitle = "wc.unlockFriends.title";
inline constexpr std::string_view kUnlockFriendsText = "wc.unlockFriends.text";
inline constexpr std::string_view kSuccess = "wc.success";  // {level}
inline constexpr std::string_view kFailure = "wc.failure";  // {level}
inline constexpr std::string_view kLost = "wc.lost";
inline constexpr std::string_view kLevelBonus = "wc.levelBonus";
inline constexpr std::string_view kBallsTitle = "wc.balls.title";
inline constexpr std::string_view kBallsPurchase = "wc.balls.purchase";  // {balls}
inline constexpr std::string_view kBallsFree = "wc.balls.free";          // {balls}
inline constexpr std::string_view kBallsNone = "wc.balls.none";
inline constexpr std::string_view kBallsNext = "wc.balls.next";
// The lives dialog opened with lives left, and the one-ball forms of its counts.
inline constexpr std::string_view kBallsTitleMore = "wc.balls.titleMore";
inline constexpr std::string_view kBallsPurchaseOne = "wc.balls.purchaseOne";  // {balls}
inline constexpr std::string_view kBallsFreeOne = "wc.balls.freeOne";          // {balls}
inline constexpr std::string_view kGameOverTitle = "wc.gameover.title";
// "wc.match." + the match type, 1 (group) to 5 (final).
inline constexpr int kMatchTypes = 5;
inline std::string matchTitle(int type) { return "wc.match." + std::to_string(type); }

// --- Shop ------------------------------------------------------------------------------------------------
inline constexpr std::string_view kConfirmPurchase = "general.confirmPurchase";
inline constexpr std::string_view kConfirmUpgrade = "general.confirmUpgrade";
inline constexpr std::string_view kPowerupMaxLevel = "general.powerup.maxLevel";
inline constexpr std::string_view kTokens = "general.tokens";
inline std::string powerupName(std::string_view name) { return "general.powerup." + std::string(name); }
inline std::string skinName(int skinId) { return "skins." + std::to_string(skinId); }

// --- Arcade ----------------------------------------------------------------------------------------------
inline constexpr std::string_view kFriendRanking = "arcade.friendRanking";
inline constexpr std::string_view kReward = "arcade.reward";

// --- Tutorial --------------------------------------------------------------------------------------------
inline constexpr std::array<std::string_view, 4> kMenuSteps = {"home", "worldcup", "balls", "refill"};
inline constexpr std::array<std::string_view, 4> kLessons = {"left", "right", "jump", "slide"};
inline constexpr std::string_view kSuffixTouch = "tactile";
inline constexpr std::string_view kSuffixKeys = "key";
inline std::string tutorialStep(std::string_view step) { return "tutorial." + std::string(step); }
inline std::string tutorialLesson(std::string_view lesson, bool touch) {
    return "tutorial." + std::string(lesson) + "." + std::string(touch ? kSuffixTouch : kSuffixKeys);
}

// --- Social ----------------------------------------------------------------------------------------------
// Story types ("fb.og." + type + ".title" / ".text") and share types ("fb.share." + type + ...).
inline constexpr std::array<std::string_view, 4> kStoryTypes = {"goal", "highscore", "worldcupUnlock", "skinUnlock"};
inline constexpr std::array<std::string_view, 7> kShareTypes = {
    "friendBeaten", "highscoreWorldcup", "highscore", "balls", "worldcupHelpNeeded", "worldcupUnlock", "skinUnlock"};
// The request types and the data of the requests they make ("ask_" / "send_" + type).
inline constexpr std::array<std::string_view, 3> kRequestTypes = {"lives", "lives2", "episode"};
// The texts sent with requests (the mass invitation lives2 sends the lives texts).
inline constexpr std::array<std::string_view, 4> kRequestMessages = {"ask_lives", "send_lives", "ask_episode",
                                                                     "send_episode"};

// The achievements the game reports ("achievements." + id + ".title" / ".description").
inline constexpr std::array<std::string_view, 5> kAchievements = {"worldcupFirst", "worldcup3", "arcadeFirst",
                                                                  "skinFirst", "powerupFirst"};

// Every key the screens and the shell name, built from the names above and the shell's.
std::vector<std::string> allKeys();

}
