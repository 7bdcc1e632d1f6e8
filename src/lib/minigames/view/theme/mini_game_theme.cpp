/*
 * Builds the shell's buttons, texts, dialogs, list rows and screens out of one set of style
 * values. The constructor fills in sizes and text styles, init() derives the button skins and flat
 * textures from them, and the factories then copy those into new widgets handed to the caller.
 * Small factories feed the larger ones: texts and buttons go into dialogs and rows, and a dialog's
 * list calls back into the theme for its rows. Those callbacks hold a plain pointer to the theme,
 * so it must outlive the lists it made. Factories that build a list or the tutorial also
 * dereference the context's tween manager, which therefore can't be null there.
 */
#include "lib/minigames/view/theme/mini_game_theme.hpp"

#include "lib/localization/lang.hpp"
#include "lib/minigames/view/dialogs/v_mini_game_dialog_confirm.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_friend_item_renderer.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_friends_dialog.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_picture.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_ranking_item_renderer.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_request_item_renderer.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_requests_dialog.hpp"
#include "lib/minigames/view/facebook/v_mini_game_facebook_share_dialog.hpp"
#include "lib/minigames/view/misc/v_mini_game_home_screen.hpp"
#include "lib/minigames/view/misc/v_mini_game_loading.hpp"
#include "lib/minigames/view/misc/v_mini_game_options_dialog.hpp"
#include "lib/minigames/view/payments/v_mini_game_payment_dialog.hpp"
#include "lib/minigames/view/payments/v_mini_game_payment_item_renderer.hpp"
#include "lib/minigames/view/tutorial/v_mini_game_tutorial.hpp"
#include "lib/widgets/containers/finite_list.hpp"
#include "lib/widgets/containers/infinite_oriented_list.hpp"
#include "lib/widgets/containers/infinite_tiled_list.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/controls/button_backgrounds.hpp"
#include "lib/widgets/controls/button_toggle.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/display/sliced_image.hpp"
#include "lib/widgets/text/icon_label.hpp"
#include "lib/widgets/text/input_text_field.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/textures/scale9_textures.hpp"
#include "platform/display/quad.hpp"
#include "platform/display/texture.hpp"
#include "platform/display/texture_atlas.hpp"
#include "platform/runtime/bitmap.hpp"

namespace lib {

namespace {
// The grid has to lie inside the kFlatSide square, so change the two together.
constexpr platform::Rectangle kFlatGrid{2, 2, 12, 12};
constexpr int kFlatSide = 16;
// Shared by the dialog and tutorial overlays and the modal loading screen, so they dim what is
// behind them equally.
constexpr float kOverlayAlpha = 0.7f;

// Tints a settings' skin (kept by its copies until their first state change).
void tintBackground(ButtonSettings& settings, std::uint32_t rgb) {
    // Settings without a skin are left alone, and so is a skin that is neither a sliced image nor
    // a quad. The colour goes onto the skin object itself, so the settings must hold their own
    // clone, or whatever shares the skin would change too.
    if (!settings.background) return;
    platform::DisplayObject& skin = settings.background->displayObject();
    if (auto* sliced = dynamic_cast<SlicedImage*>(&skin)) sliced->setColor(rgb);
    else if (auto* quad = dynamic_cast<platform::Quad*>(&skin)) quad->setColor(rgb);
}

// Takes the settings by value and returns the changed copy, so the style passed in keeps its own
// size.
TextSettings withSize(TextSettings s, float size, int width, int height) {
    s.size = size;
    s.width = width;
    s.height = height;
    return s;
}
}

// Members are initialized in the order the class declares them, so textSettingsDefault has to stay
// declared ahead of the styles copied from it. These are copies: changing textSettingsDefault
// later reaches texts made without a style, but not the dialog, payment or tutorial styles.
MiniGameTheme::MiniGameTheme(Context context)
    : textSettingsDefault(withSize(TextSettings(), 20, 200, 24)),
      dialogTitleTextSettings(textSettingsDefault),
      dialogTextSettings(textSettingsDefault),
      paymentItemTextSettings(textSettingsDefault),
      paymentBonusTextSettings(textSettingsDefault),
      paymentPriceTextSettings(textSettingsDefault),
      tutorialTextSettings(textSettingsDefault),
      m_context(std::move(context)) {
    // A bitmap in plain memory, which the splash can use before init(). loadingTexture() turns it
    // into a texture on first request, so a theme can replace the bitmap until then.
    loadingBitmapData = std::make_shared<platform::Bitmap>(platform::Bitmap::blank(32, 32, false, 0xFFFFFFFF));
    // The height keeps its default here; createHomeScreen() applies it to its buttons when it
    // isn't negative.
    homeScreenButtonSettings.w = 400;

    // The starting point that init() clones for the button styles. Change it before
    // MiniGameTheme::init() runs to affect them; afterwards each derived style has to be changed
    // by itself.
    buttonSettingsBase.w = 140;
    buttonSettingsBase.h = 24;
    buttonSettingsBase.gap = 10;
    buttonSettingsBase.paddingL = buttonSettingsBase.paddingR = 10;
    buttonSettingsBase.textSettings = textSettingsDefault;

    dialogTitleTextSettings.bold = true;
    dialogTitleTextSettings.hAlign = platform::HAlign::Left;

    paymentItemTextSettings = withSize(paymentItemTextSettings, 32, 300, 32);
    paymentItemTextSettings.bold = true;
    paymentItemTextSettings.hAlign = platform::HAlign::Left;
    // Copied after the item style is finished, so the bonus takes over its size 32, bold face and
    // left alignment, and differs in width and colour.
    paymentBonusTextSettings = paymentItemTextSettings;
    paymentBonusTextSettings.width = 260;
    paymentBonusTextSettings.color = 0x00DD00;
    paymentPriceTextSettings.font = "Arial Black";
    paymentPriceTextSettings.color = 0x000000;
    // The row puts the right edge of the price's box at its inner right edge, so right alignment
    // keeps prices of different lengths flush there. The box width stays 200, from the default
    // style.
    paymentPriceTextSettings.hAlign = platform::HAlign::Right;
    paymentPriceTextSettings.size = 40;
    paymentPriceTextSettings.height = 40;

    tutorialTextSettings = withSize(tutorialTextSettings, 30, 500, 300);
    tutorialTextSettings.color = 0xFFFFFF;
    tutorialTextSettings.bold = true;
}

MiniGameTheme::~MiniGameTheme() = default;

std::shared_ptr<const Scale9Textures> MiniGameTheme::flatScale9(std::uint32_t argb) {
    return std::make_shared<Scale9Textures>(platform::Texture::fromColor(kFlatSide, kFlatSide, argb), kFlatGrid);
}

// The order matters: later styles are cloned from earlier ones, so the general button needs its
// skin before the main, cancel and list item styles are made. An override that wants these
// defaults calls this version first and then replaces what it needs.
void MiniGameTheme::init() {
    frameTextures = flatScale9(0xFFFFFFFF);
    insetTextures = flatScale9(0xFF555555);
    // Shares the object insetTextures points to at this moment. Giving insetTextures another set
    // later leaves text inputs on this one; the same holds for frameTextures and the dialog
    // background below.
    textInputBackgroundTextures = insetTextures;

    buttonSettings = buttonSettingsBase.clone();
    // The clone gets its skin here, so buttonSettingsBase itself is not given one and stays free
    // of textures.
    buttonSettings.background = std::make_unique<ButtonBackgroundScale9Image>(
        flatScale9(0xFFCCCCCC), flatScale9(0xFF999999), flatScale9(0xFFEEEEEE), flatScale9(0xFF555555));
    // Cloned so that the tint lands on a separate skin; tinting buttonSettings directly would
    // colour plain buttons and list rows as well.
    buttonSettingsMain = buttonSettings.clone();
    tintBackground(buttonSettingsMain, 0x00FF00);
    buttonSettingsCancel = buttonSettings.clone();
    tintBackground(buttonSettingsCancel, 0x00FF00);
    listItemButtonSettings = buttonSettings.clone();
    // Set outright, so a different gap or padding in buttonSettingsBase doesn't carry over to list
    // rows.
    listItemButtonSettings.gap = 10;
    listItemButtonSettings.setPadding(10);
    // Starts from empty settings rather than the base, so check buttons take neither the base's
    // 140 by 24 size nor its text style. The two textures are kept in members because
    // createButtonToggle() uses them as icons.
    buttonSettingsCheck = ButtonSettings();
    m_checkUp = platform::Texture::fromColor(kFlatSide, kFlatSide, 0xFFA6FF9D);
    m_checkDown = platform::Texture::fromColor(kFlatSide, kFlatSide, 0xFF00FF00);
    buttonSettingsCheck.background = std::make_unique<ButtonBackgroundImage>(m_checkUp, m_checkDown);
    dialogBackgroundTextures = frameTextures;
    facebookDefaultPictureTexture = platform::Texture::fromColor(64, 64, 0xFF9999FF);
    // Goes in at the front, so pictures a theme put in before this call move up by one: the one at
    // index 0 becomes index 1. The list is also never empty after init(), which gives
    // createPaymentItem() a first picture.
    paymentItemTextures.insert(paymentItemTextures.begin(), platform::Texture::fromColor(100, 86, 0xFFEEEEEE));
    // Set at the end of this version, so initialized() already answers true while the rest of an
    // override that called it is still running.
    m_initialized = true;
}

std::string MiniGameTheme::t(const std::string& key) const { return m_context.lang ? m_context.lang->t(key) : key; }

// ---- buttons and texts ----

std::unique_ptr<Button> MiniGameTheme::createButtonFromSettings(const ButtonSettings& settings, const std::string& text,
                                                                std::shared_ptr<const platform::Texture> icon) {
    auto button = std::make_unique<Button>(m_context.fonts);
    // The settings' skin serves as a pattern for many buttons, so each button gets its own clone
    // and can change state by itself.
    if (settings.background) button->addBackground(settings.background->clone());
    if (icon) button->addIconImage(std::move(icon));
    // The text is shown exactly as passed; looking up a language key is up to the caller. Empty
    // text adds no label.
    if (!text.empty()) {
        // Null when the settings have no text style, which makes createText() use
        // textSettingsDefault.
        const TextSettings* style = settings.textSettings ? &*settings.textSettings : nullptr;
        auto label = createText(style);
        label->setText(text);
        button->addLabel(std::move(label));
    }
    button->paddingL = settings.paddingL;
    button->paddingR = settings.paddingR;
    button->offsetY = settings.offsetY;
    button->setW(settings.w);
    button->setH(settings.h);
    return button;
}

std::unique_ptr<Button> MiniGameTheme::createButton(const std::string& text,
                                                    std::shared_ptr<const platform::Texture> icon) {
    // Empty text skips the lookup, so it reaches the builder still empty and no label is made. The
    // main and cancel variants do the same with their own settings.
    return createButtonFromSettings(buttonSettings, text.empty() ? text : t(text), std::move(icon));
}

std::unique_ptr<Button> MiniGameTheme::createButtonMain(const std::string& text,
                                                        std::shared_ptr<const platform::Texture> icon) {
    return createButtonFromSettings(buttonSettingsMain, text.empty() ? text : t(text), std::move(icon));
}

std::unique_ptr<Button> MiniGameTheme::createButtonCancel(const std::string& text,
                                                          std::shared_ptr<const platform::Texture> icon) {
    return createButtonFromSettings(buttonSettingsCancel, text.empty() ? text : t(text), std::move(icon));
}

std::unique_ptr<ButtonToggle> MiniGameTheme::createButtonToggle(const std::string& textUnSelected,
                                                                const std::string& textSelected) {
    // Repeats the steps of createButtonFromSettings() with the plain button settings, because that
    // builder makes a Button and not a ButtonToggle. The check textures come from init(), so
    // toggles can't be built properly before it.
    auto toggle = std::make_unique<ButtonToggle>(m_checkUp, m_checkDown, m_context.fonts);
    if (buttonSettings.background) toggle->addBackground(buttonSettings.background->clone());
    toggle->paddingL = buttonSettings.paddingL;
    toggle->paddingR = buttonSettings.paddingR;
    toggle->offsetY = buttonSettings.offsetY;
    if (!textUnSelected.empty()) {
        const TextSettings* style = buttonSettings.textSettings ? &*buttonSettings.textSettings : nullptr;
        auto label = createText(style);
        label->setText(t(textUnSelected));
        toggle->addLabel(std::move(label));
        // The toggle is given finished texts for both states, so a language change after this
        // point doesn't reach it.
        toggle->textUnSelected = t(textUnSelected);
    }
    if (!textSelected.empty()) toggle->textSelected = t(textSelected);
    toggle->setW(buttonSettings.w);
    toggle->setH(buttonSettings.h);
    return toggle;
}

std::unique_ptr<Button> MiniGameTheme::createButtonCheck() { return createButtonFromSettings(buttonSettingsCheck); }

// Dialog close buttons and the clear button of text inputs both come from here, so overriding this
// changes the two together unless the clear button has its own override.
std::unique_ptr<Button> MiniGameTheme::createButtonClose() {
    auto close = createButtonFromSettings(buttonSettingsCancel, "X");
    // Replaces the cancel style's size, 140 by 24 by default, with a square.
    close->setW(40);
    close->setH(40);
    return close;
}

std::unique_ptr<Text> MiniGameTheme::createText(const TextSettings* settings) {
    auto text = std::make_unique<Text>(m_context.fonts, static_cast<float>(textSettingsDefault.width),
                                       static_cast<float>(textSettingsDefault.height));
    text->setSettings(settings ? *settings : textSettingsDefault);
    return text;
}

std::unique_ptr<Input> MiniGameTheme::createTextInput(unsigned width, unsigned height) {
    // Zero stands for the theme's default, so a plain call gives a field of 200 by 30.
    const unsigned w = width ? width : textInputW;
    const unsigned h = height ? height : textInputH;
    // The background set is assigned in init(), so text inputs have to be made after it.
    auto background = std::make_unique<Scale9Image>(textInputBackgroundTextures);
    return std::make_unique<Input>(m_context.fonts, static_cast<float>(w), static_cast<float>(h),
                                   textInputTextSettings.font, textInputTextSettings.size, textInputTextSettings.color,
                                   textInputTextSettings.bold, std::move(background), createTextInputClearButton());
}

std::unique_ptr<Button> MiniGameTheme::createTextInputClearButton() { return createButtonClose(); }

std::unique_ptr<IconLabel> MiniGameTheme::createIconLabelImage(std::shared_ptr<const platform::Texture> texture,
                                                               const TextSettings* textSettings, unsigned gap,
                                                               bool alignRight) {
    auto iconLabel = std::make_unique<IconLabel>();
    iconLabel->alignRight = alignRight;
    iconLabel->gap = gap;
    // The caller's style wins, then iconLabelTextSettings; if neither is given, the null pointer
    // makes createText() use textSettingsDefault.
    const TextSettings* style =
        textSettings ? textSettings : (iconLabelTextSettings ? &*iconLabelTextSettings : nullptr);
    Text* label = iconLabel->addLabel(createText(style));
    if (texture) {
        auto* icon = iconLabel->addIcon(std::make_unique<Image>(std::move(texture)));
        // The icon's height sets the size of the whole label: with an icon 64 high it becomes 64
        // high and 320 wide. The width is left alone when the text sizes itself horizontally, and
        // without an icon no size is set here at all.
        const float side = icon->height();
        iconLabel->setH(side);
        if (!label->autoSizeH()) iconLabel->setW(5 * side);
    }
    return iconLabel;
}

// ---- dialogs ----

std::unique_ptr<platform::DisplayObject> MiniGameTheme::createDialogOverlay() {
    auto overlay = std::make_unique<platform::Quad>(100, 100, 0x000000);
    overlay->setAlpha(kOverlayAlpha);
    return overlay;
}

std::unique_ptr<Button> MiniGameTheme::createDialogButtonClose() { return createButtonClose(); }

std::unique_ptr<Button> MiniGameTheme::createOptionsButton(const std::string& text,
                                                           std::shared_ptr<const platform::Texture> icon) {
    return createButton(text, std::move(icon));
}

// Runs inside createDialog(), before a factory adds the parts special to its dialog. The context
// and padding go in first and init() comes last, so it finds the background, title and close
// button in place. Factories may use title() straight afterwards, but the dialog has no size until
// resize() is called.
void MiniGameTheme::prepareDialog(VMiniGameDialog& dialog) {
    dialog.game = m_context.game;
    dialog.lang = m_context.lang;
    dialog.tweens = m_context.tweens;
    dialog.padding = dialogPadding;
    dialog.addBackground(dialogBackgroundTextures, dialogBackgroundMarginH, dialogBackgroundMarginV);
    dialog.addTitle(createText(&dialogTitleTextSettings));
    dialog.addClose(createDialogButtonClose());
    dialog.init();
}

// Returned with an empty message and no size; the caller supplies both. The confirm dialog below
// is handed over in the same state.
std::unique_ptr<VMiniGameDialogMessage> MiniGameTheme::createDialogMessage() {
    auto dialog = createDialog<VMiniGameDialogMessage>();
    dialog->addMessage(createText(&dialogTextSettings));
    return dialog;
}

std::unique_ptr<VMiniGameDialogConfirm> MiniGameTheme::createDialogConfirm() {
    auto dialog = createDialog<VMiniGameDialogConfirm>();
    dialog->addMessage(createText(&dialogTextSettings));
    auto accept = createButtonMain("lib.general.ok");
    // Both buttons are widened from their style's width, 140 by default, to the same 200, so they
    // match whatever their labels.
    accept->setW(200);
    dialog->addAccept(std::move(accept));
    auto reject = createButton("lib.general.cancel");
    reject->setW(200);
    dialog->addReject(std::move(reject));
    return dialog;
}

std::unique_ptr<VMiniGameOptionsDialog> MiniGameTheme::createOptionsDialog() {
    auto dialog = createDialog<VMiniGameOptionsDialog>();
    dialog->addList(std::make_unique<FiniteList>(*m_context.tweens));
    // Comes after the list is added, so the dialog takes its size with its contents present. The
    // other factories that size their dialog keep the same order.
    dialog->resize(static_cast<float>(dialogOptionsW), static_cast<float>(dialogOptionsH));
    return dialog;
}

std::unique_ptr<VMiniGamePaymentDialog> MiniGameTheme::createPaymentDialog() {
    auto dialog = createDialog<VMiniGamePaymentDialog>();
    dialog->title()->setText(t("lib.payments.title"));
    dialog->setOfferwallButton(createButton("lib.payments.offerwall.freeCredits"));
    // The list gets a factory instead of finished rows and calls it when it needs one. It is given
    // paymentItemHeight here and each row reads it again when built, so changing the setting
    // between the two would leave rows that don't match the list. With the defaults, rows start 92
    // apart: 88 high plus 4.
    dialog->addList(std::make_unique<InfiniteList>(
        *m_context.tweens, [this] { return std::unique_ptr<Container>(createPaymentItem()); }, paymentItemHeight,
        paymentItemSpacing));
    dialog->resize(static_cast<float>(paymentDialogW), static_cast<float>(paymentDialogH));
    return dialog;
}

std::unique_ptr<VMiniGamePaymentItemRenderer> MiniGameTheme::createPaymentItem() {
    auto row = std::make_unique<VMiniGamePaymentItemRenderer>(
        m_context.fonts, t("general.premium"), t("lib.payments.free"),
        [this](const PaymentItem&, int index) { return getPaymentItemTexture(index); });
    const ButtonSettings& settings = paymentItemButtonSettings();
    if (settings.background) row->addBackground(settings.background->clone());
    // Paddings go in before the texts, because the row places those at its inner edges as they are
    // added.
    row->gap = settings.gap;
    row->paddingL = settings.paddingL;
    row->paddingR = settings.paddingR;
    row->paddingT = settings.paddingT;
    row->paddingB = settings.paddingB;
    // Gives the image a texture to start with; setData() replaces it once the row knows its index.
    row->addImage(std::make_unique<Image>(getPaymentItemTexture(0)));
    // Added before the bonus text, which takes its x from this one.
    row->addItemText(createText(&paymentItemTextSettings));
    row->addBonusText(createText(&paymentBonusTextSettings));
    // No price button is added here, so setData() writes the price into this text.
    row->addPriceText(createText(&paymentPriceTextSettings));
    // After the children, since setH() centres those already present. The width isn't set here;
    // the right-hand price gets its final x when setW() is called on the row.
    row->setH(static_cast<float>(paymentItemHeight));
    return row;
}

std::shared_ptr<const platform::Texture> MiniGameTheme::getPaymentItemTexture(int index) const {
    // The sign is checked before the conversion below: -1 would turn into a huge unsigned number
    // and be clamped to the last picture instead of giving none.
    if (index < 0 || paymentItemTextures.empty()) return nullptr;
    // With three textures, index 1 gives the second, while index 7 is cut to 2 and gives the last.
    const auto i = std::min(static_cast<std::size_t>(index), paymentItemTextures.size() - 1);
    return paymentItemTextures[i];
}

// ---- social dialogs and rows ----

void MiniGameTheme::dressListItem(Button& row) const {
    // Called before a row gets its children. Payment rows don't pass through here: their style can
    // be replaced separately through paymentItemButtonSettings().
    if (listItemButtonSettings.background) row.addBackground(listItemButtonSettings.background->clone());
    row.gap = listItemButtonSettings.gap;
    row.paddingL = listItemButtonSettings.paddingL;
    row.paddingR = listItemButtonSettings.paddingR;
    row.paddingT = listItemButtonSettings.paddingT;
    row.paddingB = listItemButtonSettings.paddingB;
}

std::unique_ptr<VMiniGameFacebookPicture> MiniGameTheme::createFacebookPicture() {
    // The 64 matches the side of the default picture made in init(), which has to have run for
    // that picture to exist.
    return std::make_unique<VMiniGameFacebookPicture>(m_context.pictures, 64, facebookDefaultPictureTexture, false);
}

std::unique_ptr<VMiniGameFacebookFriendsDialog> MiniGameTheme::createFacebookFriendsDialog() {
    auto dialog = createDialog<VMiniGameFacebookFriendsDialog>();
    dialog->title()->setText(t("lib.fb.friends.select"));
    // The dialog has no size yet, so its inner width may be negative, and converting a negative
    // float to unsigned is undefined. Clamped to 0, it makes createTextInput() use its default
    // width of 200.
    dialog->addSearch(createTextInput(static_cast<unsigned>(std::max(0.0f, dialog->innerW()))));
    dialog->addSubmit(createButtonMain("lib.fb.friends.send"));
    dialog->addToggle(createButtonToggle("lib.general.selectAll"));
    // By default three tiles of 178 with two gaps of 3 take 540, which is the 560 of the dialog
    // less a padding of 10 at both sides. Change the tile width, spacing, padding and dialog width
    // with that sum in mind.
    dialog->addList(std::make_unique<InfiniteTiledList>(
        *m_context.tweens, [this] { return std::unique_ptr<Container>(createFacebookFriendItemRenderer()); },
        facebookFriendItemW, facebookFriendItemH, facebookFriendItemSpacing));
    dialog->resize(static_cast<float>(facebookFriendsDialogW), static_cast<float>(facebookFriendsDialogH));
    return dialog;
}

std::unique_ptr<VMiniGameFacebookFriendItemRenderer> MiniGameTheme::createFacebookFriendItemRenderer() {
    auto row = std::make_unique<VMiniGameFacebookFriendItemRenderer>(m_context.fonts);
    dressListItem(*row);
    row->addPicture(createFacebookPicture());
    row->addUsername(createText(facebookFriendItemTextSettings ? &*facebookFriendItemTextSettings : nullptr));
    row->addCheck(createButtonCheck());
    // Tiles have a fixed width as well as a height, so both are set here, once the children are
    // in. The request and payment rows set just their height.
    row->setW(static_cast<float>(facebookFriendItemW));
    row->setH(static_cast<float>(facebookFriendItemH));
    return row;
}

std::unique_ptr<VMiniGameFacebookRequestsDialog> MiniGameTheme::createFacebookRequestsDialog() {
    auto dialog = createDialog<VMiniGameFacebookRequestsDialog>();
    dialog->title()->setText(t("lib.fb.requests.title"));
    dialog->addSubmit(createButtonMain("lib.fb.requests.accept"));
    dialog->addToggle(createButtonToggle("lib.general.selectAll"));
    dialog->addList(std::make_unique<InfiniteList>(
        *m_context.tweens, [this] { return std::unique_ptr<Container>(createFacebookRequestItemRenderer()); },
        facebookRequestItemH, facebookRequestItemSpacing));
    dialog->resize(static_cast<float>(facebookRequestsDialogW), static_cast<float>(facebookRequestsDialogH));
    return dialog;
}

std::unique_ptr<VMiniGameFacebookRequestItemRenderer> MiniGameTheme::createFacebookRequestItemRenderer() {
    auto row = std::make_unique<VMiniGameFacebookRequestItemRenderer>(
        m_context.fonts, m_context.lang, [this](const std::string& data) { return getFacebookRequestTexture(data); });
    dressListItem(*row);
    row->addCheck(createButtonCheck());
    row->addPicture(createFacebookPicture());
    auto name = createText(facebookRequestItemTextSettings ? &*facebookRequestItemTextSettings : nullptr);
    // Changes this one text; the shared style in the settings stays as it is.
    name->setVAlign(platform::VAlign::Center);
    row->addUsername(std::move(name));
    // The row starts with the picture for an empty string, so an override of
    // getFacebookRequestTexture() must accept one.
    row->addImage(getFacebookRequestTexture({}));
    row->setH(static_cast<float>(facebookRequestItemH));
    return row;
}

std::shared_ptr<const platform::Texture> MiniGameTheme::getFacebookRequestTexture(const std::string&) {
    return facebookDefaultPictureTexture;
}

std::unique_ptr<VMiniGameFacebookRankingItemRenderer> MiniGameTheme::createFacebookRankingItemRenderer() {
    auto entry = std::make_unique<VMiniGameFacebookRankingItemRenderer>();
    entry->addUsername(
        createText(facebookRankingUsernameTextSettings ? &*facebookRankingUsernameTextSettings : nullptr));
    entry->addPicture(createFacebookPicture());
    // init() doesn't set the score texture. While it is null the label has no icon, and
    // createIconLabelImage() then gives it no size either.
    entry->addScore(createIconLabelImage(
        facebookRankingScoreTexture, facebookRankingScoreTextSettings ? &*facebookRankingScoreTextSettings : nullptr));
    entry->inviteText = t("lib.fb.invite");
    return entry;
}

std::unique_ptr<VMiniGameFacebookShareDialog> MiniGameTheme::createFacebookShareDialog() {
    auto dialog = createDialog<VMiniGameFacebookShareDialog>();
    auto message = createText(&dialogTextSettings);
    // Sized on the text itself, so dialogTextSettings stays unchanged for the other dialogs. At
    // 400 the message and the button below are equally wide and fit the default dialog width of
    // 500.
    message->setWidth(400);
    message->setHeight(100);
    dialog->addMessage(std::move(message));
    auto share = createButtonMain("lib.fb.share");
    share->setW(400);
    dialog->addShare(std::move(share));
    dialog->resize(static_cast<float>(facebookShareDialogW), static_cast<float>(facebookShareDialogH));
    return dialog;
}

// ---- tutorial overlay ----

std::unique_ptr<VMiniGameTutorial> MiniGameTheme::createTutorial() {
    // Assembled through virtual steps, so a theme can replace the overlay object, the arrow or the
    // next button alone and keep the rest. The overlays and the label are not virtual; the label's
    // look comes from tutorialTextSettings.
    auto tutorial = createTutorialInstance();
    for (int i = 0; i < 4; ++i) tutorial->addOverlay(createDialogOverlay());
    tutorial->addLabel(createText(&tutorialTextSettings));
    tutorial->addArrow(createTutorialArrow());
    tutorial->addNext(createTutorialNextButton());
    return tutorial;
}

std::unique_ptr<VMiniGameTutorial> MiniGameTheme::createTutorialInstance() {
    return std::make_unique<VMiniGameTutorial>(*m_context.tweens);
}

std::unique_ptr<platform::DisplayObject> MiniGameTheme::createTutorialArrow() {
    return std::make_unique<platform::Quad>(100, 30, 0xFFFFFF);
}

std::unique_ptr<Button> MiniGameTheme::createTutorialNextButton() {
    auto next = createButtonMain("lib.general.continue");
    next->setW(300);
    return next;
}

// ---- shell screens ----

std::unique_ptr<VMiniGameSplashScreen> MiniGameTheme::createSplashScreen(VMiniGameSplashScreen::ClockMs clockMs) {
    auto splash = std::make_unique<VMiniGameSplashScreen>(std::move(clockMs));
    // Uses the bitmap directly and not backgroundTexture(), because the splash may be built before
    // textures can be made. The loading image below is passed as a bitmap for the same reason.
    if (splashScreenBackgroundBitmapData) splash->addBackgroundImage(splashScreenBackgroundBitmapData);
    else splash->addBackgroundQuad(splashScreenBackgroundColor);
    splash->addTextField(m_context.fonts, splashScreenTextFormat);
    splash->addLoadingImage(loadingBitmapData);
    return splash;
}

std::unique_ptr<VMiniGameLoading> MiniGameTheme::createLoadingModal() {
    auto loading = std::make_unique<VMiniGameLoading>();
    // Partly transparent, so what lies behind stays visible; createLoading() uses an alpha of 1
    // and covers it.
    loading->addQuadBackground(0x000000, kOverlayAlpha);
    loading->addLoading(std::make_unique<Image>(loadingTexture(), true));
    return loading;
}

std::unique_ptr<VMiniGameLoading> MiniGameTheme::createLoading() {
    auto loading = std::make_unique<VMiniGameLoading>();
    loading->addQuadBackground(0x333333, 1);
    loading->addLoading(std::make_unique<Image>(loadingTexture(), true));
    return loading;
}

std::unique_ptr<VMiniGameHomeScreen> MiniGameTheme::createHomeScreen() {
    auto home = std::make_unique<VMiniGameHomeScreen>();
    // Makes the same choice between picture and colour as the splash, so the two screens share a
    // background. Here it goes through the cached texture.
    if (splashScreenBackgroundBitmapData) home->addBackgroundImage(backgroundTexture());
    else home->addBackgroundQuad(splashScreenBackgroundColor);
    home->addButtonList(10);
    auto social = createButtonMain("lib.login.fb");
    auto guest = createButton("lib.login.guest");
    // The loop borrows plain pointers while the two unique_ptrs still own the buttons, so it has
    // to run before they are moved into the screen.
    for (Button* b : {social.get(), guest.get()}) {
        b->setW(homeScreenButtonSettings.w);
        // A negative height means none was given, and the buttons keep the one from their own
        // style, 24 by default.
        if (homeScreenButtonSettings.h >= 0) b->setH(homeScreenButtonSettings.h);
    }
    home->addFacebookButton(std::move(social));
    home->addGuestButton(std::move(guest));
    return home;
}

// ---- textures ----

const std::shared_ptr<const platform::Texture>& MiniGameTheme::loadingTexture() {
    // Made on the first call and kept, so the loading screens share one texture. After that a new
    // loadingBitmapData has no effect on it. Without a bitmap the result is null, and the next
    // call tries again. backgroundTexture() works the same way.
    if (!m_loadingTexture && loadingBitmapData)
        m_loadingTexture = platform::Texture::fromBitmap(*loadingBitmapData, false);
    return m_loadingTexture;
}

const std::shared_ptr<const platform::Texture>& MiniGameTheme::backgroundTexture() {
    if (!m_backgroundTexture && splashScreenBackgroundBitmapData)
        m_backgroundTexture = platform::Texture::fromBitmap(*splashScreenBackgroundBitmapData, false);
    return m_backgroundTexture;
}

std::shared_ptr<const platform::Texture> MiniGameTheme::getTexture(const std::string& name) const {
    if (!atlas) return nullptr;
    return atlas->texture(name + ".png");
}

TextureSetButtonScale9 MiniGameTheme::createButtonScale9TextureSet(const std::string& name,
                                                                   platform::Rectangle grid) const {
    // For the name "ok" this looks for "ok_up.png", "ok_down.png" and so on. A state whose texture
    // isn't found gives a null set instead of failing, and with no atlas all four are null. The
    // grid is applied to each picture unchanged, so it has to fit every state.
    auto slice = [&](const char* state) -> std::shared_ptr<const Scale9Textures> {
        auto texture = getTexture(name + state);
        if (!texture) return nullptr;
        return std::make_shared<Scale9Textures>(std::move(texture), grid);
    };
    return TextureSetButtonScale9(slice("_up"), slice("_down"), slice("_disabled"), slice("_selected"));
}

}
