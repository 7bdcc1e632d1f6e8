#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the game's 2D screens ask of the packaged pictures: the atlas names, the region names
// in each atlas (a region is looked up as name + ".png"), the bitmap fonts with the atlas that
// holds their glyphs and the spacing corrections they are registered with, and the two
// full-screen pictures. The theme, the menus, the dialogs, the HUD, the shop and the tutorial
// take their names from here; tests/game/view/ui_assets_test.cpp checks the committed atlases
// and fonts against the same names. Pictures are authored by tools/assets/make_art.sh.
namespace game::ui_assets {

// --- Atlases ------------------------------------------------------------------------------------
inline constexpr std::string_view kAtlasMain = "main";        // loaded with the start assets
inline constexpr std::string_view kAtlasDialogs = "dialogs";  // the rest with the game assets
inline constexpr std::string_view kAtlasFlags = "flags";
inline constexpr std::string_view kAtlasShop = "shop";
inline constexpr std::string_view kAtlasGame = "game";
inline constexpr std::array<std::string_view, 5> kAtlases = {kAtlasMain, kAtlasDialogs, kAtlasFlags, kAtlasShop,
                                                             kAtlasGame};

// --- Bitmap fonts ("fonts/" + name + ".xml", glyph page = the region of the same name) ---------
struct FontSpec {
    std::string_view name;
    std::string_view atlas;
    int advance;  // added to every glyph's advance when registered
    int offset;   // added to every glyph's vertical offset
};
inline constexpr FontSpec kFontGrey{"font_grey", kAtlasMain, -1, -7};
inline constexpr FontSpec kFontGreyBig{"font_grey_big", kAtlasMain, -3, -7};
inline constexpr FontSpec kFontChromeBig{"font_chrome_big", kAtlasMain, -3, -7};
inline constexpr FontSpec kFontBalls{"font_balls", kAtlasMain, -1, -5};
inline constexpr FontSpec kFontGameScore{"font_game_score", kAtlasGame, -3, -8};
inline constexpr FontSpec kFontGameTitle{"font_game_title", kAtlasGame, -6, -6};
inline constexpr std::array<FontSpec, 4> kStartFonts = {kFontGrey, kFontGreyBig, kFontChromeBig, kFontBalls};
inline constexpr std::array<FontSpec, 2> kGameFonts = {kFontGameScore, kFontGameTitle};
// The TrueType stand-ins for the system fonts the texts may name.
inline constexpr std::string_view kFontArial = "Arial";
inline constexpr std::string_view kFontArialBlack = "Arial Black";

// --- Pictures outside the atlases -----------------------------------------------------------------
inline constexpr std::string_view kSplashBackground = "images/background.png";  // 640 x 960
inline constexpr std::string_view kLoadingSpinner = "images/loading.png";

// --- How the theme cuts its sliced skins (texture pixels) --------------------------------------------
struct Grid {  // a nine-slice picture's stretched centre
    int x, y, width, height;
};
struct Caps {  // a three-slice picture: the left cap and the stretched middle; the rest is the right cap
    int left, middle;
};
inline constexpr Grid kButtonGrid{10, 15, 60, 42};  // button_main_*, button_secondary_*
inline constexpr Grid kFrameGrid{18, 18, 26, 32};   // frame, frame_down
inline constexpr Grid kInsetGrid{5, 5, 30, 36};     // inset, progress_red
inline constexpr Grid kDialogBackgroundGrid{52, 52, 112, 124};
inline constexpr Grid kPaymentsGrid{10, 10, 24, 66};  // payments_background_*
inline constexpr Caps kPurchaseCaps{10, 30};
inline constexpr Caps kHomeButtonCaps{14, 28};
inline constexpr Caps kWorldCupItemCaps{114, 84};
inline constexpr Caps kShopButtonCaps{12, 46};

// --- Atlas "main": the theme's skins and the menus' pictures --------------------------------------
inline constexpr std::string_view kButtonSecondaryUp = "button_secondary_up";
inline constexpr std::string_view kButtonSecondaryDown = "button_secondary_down";
inline constexpr std::string_view kButtonSecondaryDisabled = "button_secondary_disabled";
inline constexpr std::string_view kButtonMainUp = "button_main_up";
inline constexpr std::string_view kButtonMainDown = "button_main_down";
inline constexpr std::string_view kButtonMainDisabled = "button_main_disabled";
inline constexpr std::string_view kButtonPurchaseUp = "button_purchase_up";
inline constexpr std::string_view kButtonPurchaseDown = "button_purchase_down";
inline constexpr std::string_view kHomeButtonUp = "home_button_up";
inline constexpr std::string_view kHomeButtonDown = "home_button_down";
inline constexpr std::string_view kWorldCupItemUp = "world_cup_item_up";
inline constexpr std::string_view kWorldCupItemDown = "world_cup_item_down";
inline constexpr std::string_view kWorldCupItemDisabled = "world_cup_item_disabled";
inline constexpr std::string_view kWorldCupItemHighlightUp = "world_cup_item_highlight_up";
inline constexpr std::string_view kWorldCupItemHighlightDown = "world_cup_item_highlight_down";
inline constexpr std::string_view kFrame = "frame";
inline constexpr std::string_view kFrameDown = "frame_down";
inline constexpr std::string_view kCheckUp = "check_up";
inline constexpr std::string_view kCheckDown = "check_down";
inline constexpr std::string_view kFacebookPicture = "facebook_picture";
inline constexpr std::string_view kIconSmallScore = "icon_small_score";
inline constexpr std::string_view kDialogBackground = "dialog_background";
inline constexpr std::string_view kInset = "inset";
inline constexpr std::string_view kProgressRed = "progress_red";
inline constexpr std::string_view kPaymentsBackgroundUp = "payments_background_up";
inline constexpr std::string_view kPaymentsBackgroundDown = "payments_background_down";
inline constexpr std::string_view kDialogCloseUp = "dialog_close_up";
inline constexpr std::string_view kDialogCloseDown = "dialog_close_down";
inline constexpr std::string_view kIconBucks = "icon_bucks";
inline constexpr std::string_view kIconTokens = "icon_tokens";
inline constexpr std::string_view kIconScore = "icon_score";
inline constexpr std::string_view kIconFacebook = "icon_fb";
inline constexpr std::string_view kIconBack = "icon_back";
inline constexpr std::string_view kFbRequestBalls = "fb_request_balls";
inline constexpr std::string_view kFbRequestKey = "fb_request_key";
inline constexpr std::string_view kTutorialArrow = "tutorial_arrow";
inline constexpr std::string_view kTrainer = "trainer";
inline constexpr std::string_view kBackground = "background";
// "payments_item_" + 1 to 4: the payment rows in order, the last for any further row.
inline constexpr int kPaymentsItemCount = 4;
inline std::string paymentsItem(int index) { return "payments_item_" + std::to_string(index); }
// "world_cup_stars_" + 0 to 3.
inline std::string worldCupStars(int stars) { return "world_cup_stars_" + std::to_string(stars); }
// "icon_" + a currency type ("bucks", "tokens"), the chrome icon labels.
inline std::string currencyIcon(std::string_view type) { return "icon_" + std::string(type); }
// The header's buttons: "header_icon_" + tokens, bucks, balls, shop, options, messages, gc.
inline std::string headerIcon(std::string_view type) { return "header_icon_" + std::string(type); }
inline constexpr std::array<std::string_view, 7> kHeaderIconTypes = {"tokens",  "bucks",    "balls", "shop",
                                                                     "options", "messages", "gc"};

// --- Atlas "dialogs" --------------------------------------------------------------------------------
inline constexpr std::string_view kWorldCupGate = "worldcup_gate";
inline constexpr std::string_view kWorldCupUnlocked = "worldcup_unlocked";
inline constexpr std::string_view kFriendKey = "friend_key";
inline constexpr std::string_view kGoal = "goal";
inline constexpr std::string_view kPlayerRun = "player_run";
inline constexpr std::string_view kPlayerSuccess = "player_success";
inline constexpr std::string_view kPlayerDefeat = "player_defeat";
inline constexpr std::string_view kPlayerBeat = "player_beat";
inline constexpr std::string_view kBalls = "balls";
// "star_big_" + 1 to 3 (the header's ranking button uses the third).
inline std::string starBig(int index) { return "star_big_" + std::to_string(index); }

// --- Atlas "flags": one picture per two-letter country code of the World Cup draws ---------------
inline std::string flag(std::string_view countryCode) { return std::string(countryCode); }

// --- Atlas "shop" -------------------------------------------------------------------------------------
inline constexpr std::string_view kShopButtonUp = "shop_button_up";
inline constexpr std::string_view kShopButtonDown = "shop_button_down";
inline constexpr std::string_view kIconRight = "icon_right";
inline constexpr std::array<std::string_view, 3> kShopTabTypes = {"shirts", "powerups", "tokens"};
inline std::string shopTabIcon(std::string_view tab) { return "icon_shop_" + std::string(tab); }
// A shop row's icon: "icon_" + its type ("powerup_" + name, "tokens_" + 0 to 3); the price tag's
// icon: "icon_" + the price type.
inline std::string shopRowIcon(std::string_view type) { return "icon_" + std::string(type); }
inline std::string powerupRowType(std::string_view name) { return "powerup_" + std::string(name); }
inline std::string tokensRowType(int index) { return "tokens_" + std::to_string(index); }
inline constexpr int kTokenPackCount = 4;

// --- Atlas "game": the run HUD and the run lessons ------------------------------------------------
inline constexpr std::string_view kButtonPause = "button_pause";
inline constexpr std::string_view kEventsBackgroundScore = "events_background_bonu";
inline constexpr std::string_view kEventsBackgroundDistance = "events_background_distance";
inline constexpr std::string_view kSwipeArrow = "swipe_arrow";
inline constexpr std::string_view kFinger = "finger";
inline constexpr std::string_view kKeyboardKeyUp = "keyboard_key_up";
inline constexpr std::string_view kKeyboardKeyDown = "keyboard_key_down";
inline constexpr std::string_view kKeyboardArrow = "keyboard_arrow";
// "powerup_" + a visible power-up's name: the HUD's column and its event banners.
inline std::string powerupPicture(std::string_view name) { return "powerup_" + std::string(name); }
// "icon_" + a HUD counter's type ("score", "tokens").
inline std::string hudCounterIcon(std::string_view type) { return "icon_" + std::string(type); }

// The power-ups the HUD and the shop show (the hidden ones have no picture).
std::vector<std::string_view> visiblePowerups();

// The sliced skins with their cut, every state of one skin drawn at one size.
struct NineSlice {
    std::string_view atlas;
    std::vector<std::string_view> states;
    Grid grid;
};
struct ThreeSlice {
    std::string_view atlas;
    std::vector<std::string_view> states;
    Caps caps;
};
std::vector<NineSlice> nineSlices();
std::vector<ThreeSlice> threeSlices();

// Every region the screens name, by atlas, built from the names above.
std::vector<std::pair<std::string_view, std::string>> allRegions();

}
