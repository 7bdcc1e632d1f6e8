/*
 * Sets the game's text styles and skins over the framework theme. The constructor fills what needs
 * no atlas, namely the text settings and the boot's splash and loading pictures, while init()
 * builds everything cut from pictures. Textures pass through picture(), then are used whole or
 * wrapped by nineSlice() and threeSliceSkin() into stretchable skins that are stored in button
 * settings. The factories at the end read those stored settings and sizes when called, so those
 * that use skins or sizes set by init() have to run after it.
 */
#include "game/view/theme.hpp"

#include "game/c.hpp"
#include "game/controller/c_main.hpp"
#include "game/g.hpp"
#include "game/services/game_object.hpp"
#include "game/view/ui/tutorial/v_tutorial.hpp"
#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/view/tutorial/v_mini_game_tutorial.hpp"
#include "lib/widgets/assets.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/controls/button_backgrounds.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/textures/scale3_textures.hpp"
#include "lib/widgets/textures/scale9_textures.hpp"
#include "platform/display/texture.hpp"
#include "platform/display/texture_atlas.hpp"

namespace game {

namespace ui = ui_assets;

namespace {
lib::Logger& log() { return lib::Log::use("Theme"); }

// Alignment is centred unless the caller names another, which only the game score does with Right.
// The view is turned into a string because TextSettings is not built from a view here.
lib::TextSettings bitmapText(std::string_view font, int width, int height,
                             platform::HAlign hAlign = platform::HAlign::Center) {
    lib::TextSettings s{std::string(font)};
    s.hAlign = hAlign;
    s.width = width;
    s.height = height;
    return s;
}

// Works on its own copy, so the style passed in stays as it was: textSettingsChromeBig remains
// centred while textSettingsIconLabelChrome, derived from it, is left aligned and grows sideways.
lib::TextSettings leftAutoSized(lib::TextSettings s) {
    s.hAlign = platform::HAlign::Left;
    s.autoSize = platform::AutoSize::Horizontal;
    s.autoSizeH = true;
    return s;
}

// The casts are written out because braces reject an implicit narrowing to float.
platform::Rectangle rect(ui::Grid g) {
    return {static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.width),
            static_cast<float>(g.height)};
}
}

// Members are initialised in the order the header declares them, not in the order of this list.
// textSettingsIconLabelChrome copies textSettingsChromeBig, so it must stay declared after it.
Theme::Theme(Context context, lib::Assets* assets)
    : lib::MiniGameTheme(std::move(context)),
      textSettingsGrey(bitmapText(ui::kFontGrey.name, 0, 40)),
      textSettingsGreyBig(bitmapText(ui::kFontGreyBig.name, 0, 40)),
      textSettingsChromeBig(bitmapText(ui::kFontChromeBig.name, 0, 40)),
      textSettingsBalls(bitmapText(ui::kFontBalls.name, 60, 60)),
      textSettingsArcadeName(std::string(ui::kFontArial), 36, 0x000000, true, platform::HAlign::Left,
                             platform::VAlign::Center, true),
      textSettingsGameScore(bitmapText(ui::kFontGameScore.name, 300, 40, platform::HAlign::Right)),
      textSettingsGameTitle(bitmapText(ui::kFontGameTitle.name, 500, 56, platform::HAlign::Center)),
      textSettingsIconLabelChrome(leftAutoSized(textSettingsChromeBig)),
      m_assets(assets) {
    textSettingsArcadeName.height = 38;
    // The splash and login background is the packaged 640 x 960 picture the boot keeps; the
    // spinner is the game's own when the boot has read it.
    // The theme is made during the boot, before the registry names the game object: it asks
    // the game object it is made for.
    const lib::MiniGame* shell = this->context().game;
    if (!shell) shell = G::game->shell();
    // The cast gives null both for a null shell and for one that is not a CMain. In either case
    // the two pictures keep what the base theme gave them.
    const auto* owner = dynamic_cast<const CMain*>(shell);
    // The two pictures are tested separately, so a boot that has read only one of them still hands
    // that one over.
    if (owner && owner->backgroundBitmapData) splashScreenBackgroundBitmapData = owner->backgroundBitmapData;
    if (owner && owner->loadingBitmapData) loadingBitmapData = owner->loadingBitmapData;
}

Theme::~Theme() = default;

// With an asset manager the lookup and its fallback are left to it. Without one, every name gives
// the same square, and the two mutable members let this const method remember what it has made and
// reported.
std::shared_ptr<const platform::Texture> Theme::picture(std::string_view name, std::string_view atlasName) const {
    if (m_assets) return m_assets->atlasTextureOrPlaceholder(std::string(atlasName), std::string(name));
    const std::string key = std::string(atlasName) + "/" + std::string(name);
    // insert() reports true only for a key not yet in the set, so a name asked for a hundred times
    // is logged once. The atlas is part of the key, so the same name in two atlases is logged for
    // each.
    if (m_reported.insert(key).second)
        log().warn("picture:", key, "missing (no asset manager), a placeholder is shown");
    // Made on the first request and shared afterwards, so callers hold the same texture and must
    // not expect one of their own.
    if (!m_placeholder) {
        m_placeholder = platform::Texture::fromColor(lib::Assets::kPlaceholderSide, lib::Assets::kPlaceholderSide,
                                                     lib::Assets::kPlaceholderColor);
    }
    return m_placeholder;
}

// The grid is in the pixels of the picture and must fit it. A new slice object is made on each
// call, so a skin needed in several places is better kept and shared, as init() does with the
// inset.
std::shared_ptr<const lib::Scale9Textures> Theme::nineSlice(std::string_view name, ui::Grid grid) const {
    return std::make_shared<lib::Scale9Textures>(picture(name), rect(grid));
}

// An empty name for down or disabled becomes a null texture, not a placeholder: it means the state
// has no picture of its own. The up picture has no such test and must be named.
lib::TextureSetButtonScale9 Theme::nineSliceStates(std::string_view up, std::string_view down,
                                                   std::string_view disabled, ui::Grid grid) const {
    return lib::TextureSetButtonScale9(nineSlice(up, grid), down.empty() ? nullptr : nineSlice(down, grid),
                                       disabled.empty() ? nullptr : nineSlice(disabled, grid));
}

std::unique_ptr<lib::IButtonBackground> Theme::threeSliceSkin(std::string_view up, std::string_view down,
                                                              std::string_view disabled, ui::Caps caps) const {
    // Empty names must be caught before picture(), which would answer with a placeholder and so
    // give the button a visible square for a state it does not have. The lambda captures by
    // reference and is used only within this call.
    auto cut = [&](std::string_view name) -> std::shared_ptr<const lib::Scale3Textures> {
        if (name.empty()) return nullptr;
        return std::make_shared<lib::Scale3Textures>(picture(name), static_cast<float>(caps.left),
                                                     static_cast<float>(caps.middle), false);
    };
    return std::make_unique<lib::ButtonBackgroundScale3Image>(cut(up), cut(down), cut(disabled));
}

// The framework's flat defaults first, then the game's tables; each copy is taken once its
// source is complete.
void Theme::init() {
    // This has to come first: run after the assignments below, it could put the framework's
    // defaults back over the game's skins.
    lib::MiniGameTheme::init();
    if (m_assets) atlas = m_assets->getAtlas(std::string(ui::kAtlasMain));

    // Carries the four textures of a set into the background object that a button settings entry
    // holds.
    auto skin9 = [](const lib::TextureSetButtonScale9& set) {
        return std::make_unique<lib::ButtonBackgroundScale9Image>(set.up, set.down, set.disabled, set.selected);
    };

    // Each style starts from fresh settings, so nothing set by the base theme or by an earlier
    // init() survives in fields that are not assigned here.
    purchaseButtonSettings = lib::ButtonSettings();
    purchaseButtonSettings.background =
        threeSliceSkin(ui::kButtonPurchaseUp, ui::kButtonPurchaseDown, {}, ui::kPurchaseCaps);
    purchaseButtonSettings.textSettings = textSettingsGrey.clone();

    menuButtonSettings = lib::ButtonSettings();
    menuButtonSettings.background = threeSliceSkin(ui::kHomeButtonUp, ui::kHomeButtonDown, {}, ui::kHomeButtonCaps);
    menuButtonSettings.textSettings = textSettingsGreyBig.clone();

    worldCupItemButtonSettings = lib::ButtonSettings();
    worldCupItemButtonSettings.background =
        threeSliceSkin(ui::kWorldCupItemUp, ui::kWorldCupItemDown, ui::kWorldCupItemDisabled, ui::kWorldCupItemCaps);
    // The highlighted item is cut with the same caps as the plain one, so both sets of pictures
    // must keep the same left and middle widths. It has no disabled picture.
    worldCupItemHighLightButtonSettings = lib::ButtonSettings();
    worldCupItemHighLightButtonSettings.background =
        threeSliceSkin(ui::kWorldCupItemHighlightUp, ui::kWorldCupItemHighlightDown, {}, ui::kWorldCupItemCaps);

    arcadeScoreItemButtonSettings = lib::ButtonSettings();
    // Only the up picture is given, so the arcade rows have no pressed look, while the tabs below
    // use the same frame and grid with a down picture added.
    arcadeScoreItemButtonSettings.background = skin9(nineSliceStates(ui::kFrame, {}, {}, ui::kFrameGrid));
    tabButtonSettings = lib::ButtonSettings();
    tabButtonSettings.background = skin9(nineSliceStates(ui::kFrame, ui::kFrameDown, {}, ui::kFrameGrid));

    progressBackgroundTextures = nineSlice(ui::kInset, ui::kInsetGrid);
    // The bar shares the grid of the inset it is drawn with, so a change to kInsetGrid affects
    // both pictures.
    progressBarTextures = nineSlice(ui::kProgressRed, ui::kInsetGrid);

    // ---- inherited settings ----
    buttonSettings = lib::ButtonSettings();
    buttonSettings.background = skin9(nineSliceStates(ui::kButtonSecondaryUp, ui::kButtonSecondaryDown,
                                                      ui::kButtonSecondaryDisabled, ui::kButtonGrid));
    buttonSettings.paddingL = buttonSettings.paddingR = 20;
    buttonSettings.textSettings = textSettingsGreyBig.clone();
    buttonSettingsMain = lib::ButtonSettings();
    buttonSettingsMain.background =
        skin9(nineSliceStates(ui::kButtonMainUp, ui::kButtonMainDown, ui::kButtonMainDisabled, ui::kButtonGrid));
    buttonSettingsMain.paddingL = buttonSettingsMain.paddingR = 20;
    buttonSettingsMain.textSettings = textSettingsChromeBig.clone();
    buttonSettingsCheck = lib::ButtonSettings();
    buttonSettingsCheck.background =
        std::make_unique<lib::ButtonBackgroundImage>(picture(ui::kCheckUp), picture(ui::kCheckDown));
    // Cloned once the tab style has its background, and as a separate copy, so the padding of 20
    // applies to list items and leaves the tabs alone.
    listItemButtonSettings = tabButtonSettings.clone();
    listItemButtonSettings.setPadding(20);
    iconLabelTextSettings = leftAutoSized(textSettingsGrey);
    textInputH = 60;
    // Only the size is replaced; the other fields of this style stay as the base init() left them.
    // The same goes for the colour of paymentBonusTextSettings below.
    textInputTextSettings.size = 50;
    facebookFriendsDialogW = 600;
    facebookFriendsDialogH = 800;
    facebookFriendItemW = 270;
    facebookFriendItemH = 100;
    facebookRequestsDialogW = 600;
    facebookRequestsDialogH = 800;
    facebookRequestItemH = 100;
    facebookDefaultPictureTexture = picture(ui::kFacebookPicture);
    lib::TextSettings username = textSettingsArcadeName.clone();
    username.size = 18;
    username.hAlign = platform::HAlign::Center;
    username.color = 0x094F97;
    facebookRankingUsernameTextSettings = username;
    // Cloned after the size and alignment are set, so the score inherits 18 and Center and differs
    // from the name only in its colour.
    lib::TextSettings score = username.clone();
    score.color = 0x000000;
    facebookRankingScoreTextSettings = score;
    facebookRankingScoreTexture = picture(ui::kIconSmallScore);
    dialogBackgroundTextures = nineSlice(ui::kDialogBackground, ui::kDialogBackgroundGrid);
    // The frame's 52-pixel borders are drawn inside the dialog's box: a 600-wide dialog stays
    // 600 wide on the 640-wide screen, its close button included.
    dialogBackgroundMarginH = dialogBackgroundMarginV = 0;
    dialogPadding = 20;
    dialogTitleTextSettings = textSettingsGrey.clone();
    dialogTextSettings = textSettingsGrey.clone();
    // Both fields share the texture object made above for the progress background, so that one
    // must already be set here, or these would be given an old or null pointer.
    textInputBackgroundTextures = progressBackgroundTextures;
    insetTextures = progressBackgroundTextures;
    paymentDialogW = 600;
    paymentDialogH = 500;
    lib::ButtonSettings payment;
    payment.background =
        skin9(nineSliceStates(ui::kPaymentsBackgroundUp, ui::kPaymentsBackgroundDown, {}, ui::kPaymentsGrid));
    // The paddings are uneven: an item 560 wide keeps 560 - 140 - 20 = 400 for what lies between
    // them.
    payment.paddingL = 140;
    payment.paddingR = 20;
    paymentItemButtonSettingsOwn = std::move(payment);
    paymentItemHeight = 88;
    paymentBonusTextSettings.color = 0x0C6500;
    // Emptied first, since the loop appends and a second init() would otherwise double the list.
    paymentItemTextures.clear();
    // Picture numbers start at 1 and include the last, so item 1 is at index 0 and item n at index
    // n - 1.
    for (int i = 1; i <= ui::kPaymentsItemCount; ++i) paymentItemTextures.push_back(picture(ui::paymentsItem(i)));
}

// ---- text factories ----

std::unique_ptr<lib::Text> Theme::createTextGrey() { return createText(&textSettingsGrey); }
std::unique_ptr<lib::Text> Theme::createTextGreyBig() { return createText(&textSettingsGreyBig); }
std::unique_ptr<lib::Text> Theme::createTextChromeBig() { return createText(&textSettingsChromeBig); }
std::unique_ptr<lib::Text> Theme::createTextArcadeName() { return createText(&textSettingsArcadeName); }
std::unique_ptr<lib::Text> Theme::createTextGameScore() { return createText(&textSettingsGameScore); }
std::unique_ptr<lib::Text> Theme::createTextGameTitle() { return createText(&textSettingsGameTitle); }

std::unique_ptr<lib::Text> Theme::createTitleChrome() {
    auto title = createTextChromeBig();
    // Set on the new text, not on textSettingsChromeBig, so texts from createTextChromeBig() keep
    // their own sizing.
    title->setAutoSizeH(true);
    return title;
}

// ---- buttons ----

std::unique_ptr<lib::Button> Theme::createDialogButtonMainBig(const std::string& text,
                                                              std::shared_ptr<const platform::Texture> icon) {
    auto button = createButtonMain(text, std::move(icon));
    // Overrides the height from createButtonMain(). The width is left to the caller, as the friend
    // beaten dialog does with 500.
    button->setH(80);
    return button;
}

// The type selects the picture through currencyIcon(); a type without a picture in the atlas still
// gives a label, with the placeholder as its icon.
std::unique_ptr<lib::IconLabel> Theme::createIconLabelChrome(std::string_view type) {
    return createIconLabelImage(picture(ui::currencyIcon(type)), &textSettingsIconLabelChrome);
}

std::unique_ptr<lib::Button> Theme::createButtonClose() {
    auto up = picture(ui::kDialogCloseUp);
    // The size is read before the texture is moved into the background below; after that move `up`
    // is null.
    const float w = up->width(), h = up->height();
    auto close = std::make_unique<lib::Button>(m_context.fonts);
    close->addBackground(std::make_unique<lib::ButtonBackgroundImage>(std::move(up), picture(ui::kDialogCloseDown)));
    close->setW(w);
    close->setH(h);
    return close;
}

// Takes the whole close button and only replaces its size. With the textInputH of 60 set by init()
// it becomes 60 by 60, whatever the picture measures.
std::unique_ptr<lib::Button> Theme::createTextInputClearButton() {
    auto clear = createButtonClose();
    clear->setW(static_cast<float>(textInputH));
    clear->setH(static_cast<float>(textInputH));
    return clear;
}

// The match is exact, so an unknown or empty type falls through to the default picture. That field
// is filled by init().
std::shared_ptr<const platform::Texture> Theme::getFacebookRequestTexture(const std::string& type) {
    if (type == "ask_lives" || type == "ask_lives2" || type == "send_lives" || type == "send_lives2")
        return picture(ui::kFbRequestBalls);
    if (type == "ask_episode" || type == "send_episode") return picture(ui::kFbRequestKey);
    return facebookDefaultPictureTexture;
}

// ---- tutorial ----

std::unique_ptr<lib::VMiniGameTutorial> Theme::createTutorialInstance() {
    // The tween manager is dereferenced, so the context must hold one before a tutorial is asked
    // for.
    return std::make_unique<VTutorial>(*m_context.tweens, *this);
}

std::unique_ptr<platform::DisplayObject> Theme::createTutorialArrow() {
    // Each call makes a new image for the caller to own, while the texture behind it is shared.
    auto arrow = std::make_unique<lib::Image>(picture(ui::kTutorialArrow));
    return arrow;
}

}
