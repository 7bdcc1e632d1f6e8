/*
 * Gathers the picture names and slicing data of the header into lists that can be walked in code.
 * The slice functions pair each group of button or frame states with the one cut they share.
 * allRegions() goes through the atlases in turn, mixing fixed names with names composed by the
 * same helpers the screens use, and returns each atlas and region pair once.
 */
#include "game/view/ui_assets.hpp"

#include <algorithm>

#include "game/c.hpp"
#include "game/model/powerup.hpp"

namespace game::ui_assets {

// allRegions() uses this list for both the shop and the game atlas, so a name added here calls for
// a picture in each.
std::vector<std::string_view> visiblePowerups() { return {Powerup::BONUS, Powerup::BOOTS, Powerup::MAGNET}; }

// All states in an entry are cut by the same grid. kButtonGrid, for example, stretches the area
// from x 10 to 70 and y 15 to 57 and leaves the borders around it unstretched.
std::vector<NineSlice> nineSlices() {
    return {
        {kAtlasMain, {kButtonMainUp, kButtonMainDown, kButtonMainDisabled}, kButtonGrid},
        {kAtlasMain, {kButtonSecondaryUp, kButtonSecondaryDown, kButtonSecondaryDisabled}, kButtonGrid},
        {kAtlasMain, {kFrame, kFrameDown}, kFrameGrid},
        {kAtlasMain, {kInset, kProgressRed}, kInsetGrid},
        {kAtlasMain, {kDialogBackground}, kDialogBackgroundGrid},
        {kAtlasMain, {kPaymentsBackgroundUp, kPaymentsBackgroundDown}, kPaymentsGrid},
    };
}

// The right cap is whatever the first two widths leave: kPurchaseCaps takes 10 pixels for the left
// cap and 30 for the middle, so the right cap begins at 40.
std::vector<ThreeSlice> threeSlices() {
    return {
        {kAtlasMain, {kButtonPurchaseUp, kButtonPurchaseDown}, kPurchaseCaps},
        {kAtlasMain, {kHomeButtonUp, kHomeButtonDown}, kHomeButtonCaps},
        {kAtlasMain,
         {kWorldCupItemUp, kWorldCupItemDown, kWorldCupItemDisabled, kWorldCupItemHighlightUp,
          kWorldCupItemHighlightDown},
         kWorldCupItemCaps},
        {kAtlasShop, {kShopButtonUp, kShopButtonDown}, kShopButtonCaps},
    };
}

std::vector<std::pair<std::string_view, std::string>> allRegions() {
    std::vector<std::pair<std::string_view, std::string>> out;
    // Some pictures are named twice (a fixed name and a composed one); each is listed once.
    auto add = [&](std::string_view atlas, std::string_view region) {
        // The region is copied into a string because many callers pass a composed name that exists
        // only for the duration of the call. The atlas can stay a view, as it refers to a
        // constant.
        std::pair<std::string_view, std::string> entry(atlas, std::string(region));
        // The atlas is part of the comparison: icon_tokens is named twice for the main atlas and
        // kept once, yet it appears again under shop and game. The search keeps the order of first
        // mention.
        if (std::find(out.begin(), out.end(), entry) == out.end()) out.push_back(std::move(entry));
    };

    for (auto name : {kButtonSecondaryUp,
                      kButtonSecondaryDown,
                      kButtonSecondaryDisabled,
                      kButtonMainUp,
                      kButtonMainDown,
                      kButtonMainDisabled,
                      kButtonPurchaseUp,
                      kButtonPurchaseDown,
                      kHomeButtonUp,
                      kHomeButtonDown,
                      kWorldCupItemUp,
                      kWorldCupItemDown,
                      kWorldCupItemDisabled,
                      kWorldCupItemHighlightUp,
                      kWorldCupItemHighlightDown,
                      kFrame,
                      kFrameDown,
                      kCheckUp,
                      kCheckDown,
                      kFacebookPicture,
                      kIconSmallScore,
                      kDialogBackground,
                      kInset,
                      kProgressRed,
                      kPaymentsBackgroundUp,
                      kPaymentsBackgroundDown,
                      kDialogCloseUp,
                      kDialogCloseDown,
                      kIconBucks,
                      kIconTokens,
                      kIconScore,
                      kIconFacebook,
                      kIconBack,
                      kFbRequestBalls,
                      kFbRequestKey,
                      kTutorialArrow,
                      kTrainer,
                      kBackground}) {
        add(kAtlasMain, name);
    }
    for (int i = 1; i <= kPaymentsItemCount; ++i) add(kAtlasMain, paymentsItem(i));
    // Zero stars has a picture of its own, so this loop yields four names.
    for (int s = 0; s <= 3; ++s) add(kAtlasMain, worldCupStars(s));
    for (auto type : {"bucks", "tokens"}) add(kAtlasMain, currencyIcon(type));
    for (auto type : kHeaderIconTypes) add(kAtlasMain, headerIcon(type));

    for (auto name : {kWorldCupGate, kWorldCupUnlocked, kFriendKey, kGoal, kPlayerRun, kPlayerSuccess, kPlayerDefeat,
                      kPlayerBeat, kBalls}) {
        add(kAtlasDialogs, name);
    }
    for (int i = 1; i <= 3; ++i) add(kAtlasDialogs, starBig(i));

    for (auto code : C::COUNTRIES_2014) add(kAtlasFlags, flag(code));

    for (auto name : {kShopButtonUp, kShopButtonDown, kIconRight}) add(kAtlasShop, name);
    for (auto tab : kShopTabTypes) add(kAtlasShop, shopTabIcon(tab));
    // The shop composes two prefixes here, giving "icon_powerup_" plus the name, while the game
    // atlas further down uses "powerup_" plus the name.
    for (auto name : visiblePowerups()) add(kAtlasShop, shopRowIcon(powerupRowType(name)));
    // Token packs are numbered from 0 to 3, unlike the payment rows above, which run from 1 to 4.
    for (int i = 0; i < kTokenPackCount; ++i) add(kAtlasShop, shopRowIcon(tokensRowType(i)));
    for (auto type : {"tokens", "bucks"}) add(kAtlasShop, shopRowIcon(type));

    for (auto name : {kButtonPause, kEventsBackgroundScore, kEventsBackgroundDistance, kSwipeArrow, kFinger,
                      kKeyboardKeyUp, kKeyboardKeyDown, kKeyboardArrow}) {
        add(kAtlasGame, name);
    }
    for (auto name : visiblePowerups()) add(kAtlasGame, powerupPicture(name));
    for (auto type : {"score", "tokens"}) add(kAtlasGame, hudCounterIcon(type));

    // A font's glyph page is a region bearing the font's own name, so each font adds one entry to
    // the atlas its spec gives.
    for (const auto& font : kStartFonts) add(font.atlas, font.name);
    for (const auto& font : kGameFonts) add(font.atlas, font.name);
    return out;
}

}
