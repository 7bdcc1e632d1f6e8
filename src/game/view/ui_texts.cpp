/*
 * Builds one flat list of language keys, starting from the shell's fixed keys and adding the
 * game's own. The plain constants go in first, then the keys that the header's and the shell's
 * helper functions put together from a type, name or id. Repeats are dropped at the end, keeping
 * the first place each key appeared. A new plain constant in the header reaches the result only
 * when it is also named here, while a new entry in one of the looped arrays is picked up without a
 * change.
 */
#include "game/view/ui_texts.hpp"

#include <algorithm>

#include "game/view/model_names.hpp"
#include "game/view/ui_assets.hpp"
#include "lib/minigames/view/theme/shell_texts.hpp"

namespace game::ui_texts {

std::vector<std::string> allKeys() {
    namespace shell = lib::shell_texts;
    std::vector<std::string> keys = shell::fixedKeys();
    for (auto k : {kMenuShop,
                   kMenuWorldCup,
                   kMenuArcade,
                   kFree,
                   kBallsFull,
                   kLevel,
                   kLvl,
                   kPlay,
                   kPlayAgain,
                   kPurchase,
                   kSelect,
                   kContinue,
                   kReady,
                   kAskFriends,
                   kInvite,
                   kShare,
                   kConfirmExitGame,
                   kWorldCupTitle,
                   kWorldCupYear,
                   kUnlockTitle,
                   kUnlockText,
                   kUnlockFriendsTitle,
                   kUnlockFriendsText,
                   kSuccess,
                   kFailure,
                   kLost,
                   kLevelBonus,
                   kBallsTitle,
                   kBallsPurchase,
                   kBallsFree,
                   kBallsNone,
                   kBallsNext,
                   kBallsTitleMore,
                   kBallsPurchaseOne,
                   kBallsFreeOne,
                   kGameOverTitle,
                   kConfirmPurchase,
                   kConfirmUpgrade,
                   kPowerupMaxLevel,
                   kTokens,
                   kFriendRanking,
                   kReward}) {
        // The constants are string views, which do not convert to std::string by themselves, so
        // the string is constructed in place.
        keys.emplace_back(k);
    }
    // Match types count from 1, so the bound is inclusive: 5 types give "wc.match.1" to
    // "wc.match.5".
    for (int type = 1; type <= kMatchTypes; ++type) keys.push_back(matchTitle(type));
    for (auto name : ui_assets::visiblePowerups()) keys.push_back(powerupName(name));
    for (int id : model_names::kShopShirtIds) keys.push_back(skinName(id));
    for (auto step : kMenuSteps) keys.push_back(tutorialStep(step));
    // A lesson has one text per input kind: "left" gives "tutorial.left.tactile" and
    // "tutorial.left.key".
    for (auto lesson : kLessons) {
        keys.push_back(tutorialLesson(lesson, true));
        keys.push_back(tutorialLesson(lesson, false));
    }
    for (auto type : kStoryTypes) {
        keys.push_back(shell::storyTitle(type));
        keys.push_back(shell::storyText(type));
    }
    for (auto type : kShareTypes) {
        keys.push_back(shell::sharePostTitle(type));
        keys.push_back(shell::sharePostText(type));
        keys.push_back(shell::shareDialogTitle(type));
        keys.push_back(shell::shareDialogText(type));
    }
    for (auto type : kRequestTypes) {
        keys.push_back(shell::requestRow("ask_" + std::string(type)));
        keys.push_back(shell::requestRow("send_" + std::string(type)));
    }
    for (auto message : kRequestMessages) keys.push_back(shell::requestMessage(message));
    for (auto id : kAchievements) {
        keys.push_back(shell::achievementTitle(id));
        keys.push_back(shell::achievementDescription(id));
    }
    // The shell and the screens share a few keys; each is listed once.
    std::vector<std::string> unique;
    // The search runs before the move, so the key is still whole when compared. Moved-from strings
    // stay behind in the old list, which is not read again.
    for (auto& key : keys) {
        if (std::find(unique.begin(), unique.end(), key) == unique.end()) unique.push_back(std::move(key));
    }
    return unique;
}

}
