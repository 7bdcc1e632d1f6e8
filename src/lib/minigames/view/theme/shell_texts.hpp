#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "lib/err.hpp"

// The language keys the game shell shows: the boot and error dialogs, the login screen, the
// options, the confirmations, the payment dialog, the social dialogs and the tutorial's next
// button, and the keys the social layer builds from a story, share or request type. The shell's
// views and theme ask for their texts through these names; the language lint test reads the
// same names, so every language file keeps a text for each. Header only.
namespace lib::shell_texts {

// --- Errors ----------------------------------------------------------------------------------
inline constexpr std::string_view kErrorTitle = "lib.error.title";
inline constexpr std::string_view kErrorText = "lib.error.text";
inline std::string errorKey(std::string_view code) { return "lib.error." + std::string(code); }
// The codes whose error dialog shows a text of its own; the other codes show the bare code.
inline constexpr std::array<std::string_view, 4> kShownErrorCodes = {
    Err::NETWORK_NOT_CONNECTED, Err::FACEBOOK_SESSION_REQUIRED, Err::FACEBOOK_SESSION_EXPIRED,
    Err::FACEBOOK_APPLICATION_DISABLED};

// --- Buttons and prompts ---------------------------------------------------------------------
inline constexpr std::string_view kOk = "lib.general.ok";
inline constexpr std::string_view kCancel = "lib.general.cancel";
inline constexpr std::string_view kContinue = "lib.general.continue";  // also the tutorial's next button
inline constexpr std::string_view kSelectAll = "lib.general.selectAll";
inline constexpr std::string_view kSupport = "lib.general.support";
// What a control answers on a device that has no provider for its service (no store, no
// social network, no videos, no offerwall).
inline constexpr std::string_view kNotAvailable = "lib.general.notAvailable";

// --- Login and options -----------------------------------------------------------------------
inline constexpr std::string_view kLoginSocial = "lib.login.fb";
inline constexpr std::string_view kLoginGuest = "lib.login.guest";
inline constexpr std::string_view kLoginReset = "lib.login.reset";
inline constexpr std::string_view kLoginResetConfirm = "lib.login.resetConfirm";
inline constexpr std::string_view kOptionsTitle = "lib.options.title";
inline constexpr std::string_view kSoundFxOff = "lib.options.sound.fxDisabled";
inline constexpr std::string_view kSoundFxOn = "lib.options.sound.fxEnabled";
inline constexpr std::string_view kMusicOff = "lib.options.sound.bgDisabled";
inline constexpr std::string_view kMusicOn = "lib.options.sound.bgEnabled";
inline constexpr std::string_view kFanPage = "lib.fb.fanpage";

// --- Payments --------------------------------------------------------------------------------
inline constexpr std::string_view kPaymentsTitle = "lib.payments.title";
inline constexpr std::string_view kPaymentsFree = "lib.payments.free";
inline constexpr std::string_view kOfferwallFreeCredits = "lib.payments.offerwall.freeCredits";
inline constexpr std::string_view kPaymentError = "lib.payment.error";
inline constexpr std::string_view kPremiumName = "general.premium";

// --- Social dialogs --------------------------------------------------------------------------
inline constexpr std::string_view kFriendsSelect = "lib.fb.friends.select";
inline constexpr std::string_view kFriendsSend = "lib.fb.friends.send";
inline constexpr std::string_view kRequestsTitle = "lib.fb.requests.title";
inline constexpr std::string_view kRequestsAccept = "lib.fb.requests.accept";
inline constexpr std::string_view kRequestsSend = "lib.fb.requests.send";
inline constexpr std::string_view kShare = "lib.fb.share";
inline constexpr std::string_view kInvite = "lib.fb.invite";

// Keys built from a type: stories, shares and received requests.
inline std::string storyTitle(std::string_view type) { return "fb.og." + std::string(type) + ".title"; }
inline std::string storyText(std::string_view type) { return "fb.og." + std::string(type) + ".text"; }
inline std::string sharePostTitle(std::string_view type) { return "fb.share." + std::string(type) + ".postTitle"; }
inline std::string sharePostText(std::string_view type) { return "fb.share." + std::string(type) + ".postText"; }
inline std::string shareDialogTitle(std::string_view type) { return "fb.share." + std::string(type) + ".dialogTitle"; }
inline std::string shareDialogText(std::string_view type) { return "fb.share." + std::string(type) + ".dialogText"; }
// A received request's row: "fb.requests." + the request's data ("send_lives", "ask_episode"...).
inline std::string requestRow(std::string_view data) { return "fb.requests." + std::string(data); }
// The text sent with a request: "fb.sendRequest." + "ask_" or "send_" + the request type.
inline std::string requestMessage(std::string_view data) { return "fb.sendRequest." + std::string(data); }
inline std::string achievementTitle(std::string_view id) { return "achievements." + std::string(id) + ".title"; }
inline std::string achievementDescription(std::string_view id) {
    return "achievements." + std::string(id) + ".description";
}

// --- Failures the shell reports in its own words ------------------------------------------------
inline constexpr std::string_view kLoginFailed = "lib.login.failed";
inline constexpr std::string_view kLoginGuestDropConfirm = "lib.login.guestDropConfirm";
inline constexpr std::string_view kPurchaseFailed = "lib.payments.purchaseFailed";
inline constexpr std::string_view kRequestsAcceptFailed = "lib.fb.requests.acceptFailed";
inline constexpr std::string_view kRequestsRetrieveFailed = "lib.fb.requests.retrieveFailed";

// Every fixed key above, for checks over the language files.
inline std::vector<std::string> fixedKeys() {
    std::vector<std::string> keys;
    for (auto k : {kErrorTitle,
                   kErrorText,
                   kOk,
                   kCancel,
                   kContinue,
                   kSelectAll,
                   kSupport,
                   kNotAvailable,
                   kLoginSocial,
                   kLoginGuest,
                   kLoginReset,
                   kLoginResetConfirm,
                   kOptionsTitle,
                   kSoundFxOff,
                   kSoundFxOn,
                   kMusicOff,
                   kMusicOn,
                   kFanPage,
                   kPaymentsTitle,
                   kPaymentsFree,
                   kOfferwallFreeCredits,
                   kPaymentError,
                   kPremiumName,
                   kFriendsSelect,
                   kFriendsSend,
                   kRequestsTitle,
                   kRequestsAccept,
                   kRequestsSend,
                   kShare,
                   kInvite,
                   kLoginFailed,
                   kLoginGuestDropConfirm,
                   kPurchaseFailed,
                   kRequestsAcceptFailed,
                   kRequestsRetrieveFailed}) {
        keys.emplace_back(k);
    }
    for (auto code : kShownErrorCodes) keys.push_back(errorKey(code));
    return keys;
}

}
