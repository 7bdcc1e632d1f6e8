#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lib/minigames/view/dialogs/v_mini_game_dialog.hpp"
#include "lib/minigames/view/misc/v_mini_game_splash_screen.hpp"
#include "lib/widgets/controls/button_settings.hpp"
#include "lib/widgets/text/text_settings.hpp"

namespace platform {
struct Bitmap;
class FontRegistry;
class Texture;
class TextureAtlas;
class TweenManager;
}

namespace lib {

class Button;
class ButtonToggle;
class IconLabel;
class Image;
class Input;
class Lang;
class MiniGame;
class Scale9Textures;
class Text;
class FacebookPictureSource;
class VMiniGameDialogConfirm;
class VMiniGameFacebookFriendItemRenderer;
class VMiniGameFacebookFriendsDialog;
class VMiniGameFacebookPicture;
class VMiniGameFacebookRankingItemRenderer;
class VMiniGameFacebookRequestItemRenderer;
class VMiniGameFacebookRequestsDialog;
class VMiniGameFacebookShareDialog;
class VMiniGamePaymentDialog;
class VMiniGamePaymentItemRenderer;
class VMiniGameDialogMessage;
class VMiniGameHomeScreen;
class VMiniGameLoading;
class VMiniGameOptionsDialog;
class VMiniGameTutorial;

// The factory of the shell's widgets, dialogs and screens, from settings kept as public
// fields. The base look is plain colours with no picture of its own; the game's theme changes
// settings in its init and overrides a few factories. A factory reads the settings when it
// runs, so a changed setting affects what is made afterwards only.
//
// Made by the UI controller before the 2D interface starts: the constructor makes no texture
// (only the splash, on the native layer, may be built before init). init() makes the textures
// and button settings once the 2D interface is up. Texts given to titles and buttons are
// language keys, looked up at the moment of building (the close button's "X" is shown as is).
class MiniGameTheme {
public:
    // What the factories build with; none of it is owned.
    struct Context {
        MiniGame* game = nullptr;
        std::shared_ptr<platform::FontRegistry> fonts;
        platform::TweenManager* tweens = nullptr;
        const Lang* lang = nullptr;
        // Friends' pictures (the asset manager); none: pictures keep their default.
        FacebookPictureSource* pictures = nullptr;
    };
    explicit MiniGameTheme(Context context);
    virtual ~MiniGameTheme();
    MiniGameTheme(const MiniGameTheme&) = delete;
    MiniGameTheme& operator=(const MiniGameTheme&) = delete;

    virtual void init();
    bool initialized() const { return m_initialized; }

    // ---- buttons and texts ----
    std::unique_ptr<Button> createButton(const std::string& text = {},
                                         std::shared_ptr<const platform::Texture> icon = nullptr);
    std::unique_ptr<Button> createButtonMain(const std::string& text = {},
                                             std::shared_ptr<const platform::Texture> icon = nullptr);
    std::unique_ptr<Button> createButtonCancel(const std::string& text = {},
                                               std::shared_ptr<const platform::Texture> icon = nullptr);
    std::unique_ptr<ButtonToggle> createButtonToggle(const std::string& textUnSelected = {},
                                                     const std::string& textSelected = {});
    std::unique_ptr<Button> createButtonCheck();
    virtual std::unique_ptr<Button> createButtonClose();
    std::unique_ptr<Text> createText(const TextSettings* settings = nullptr);
    std::unique_ptr<Input> createTextInput(unsigned width = 0, unsigned height = 0);
    virtual std::unique_ptr<Button> createTextInputClearButton();
    std::unique_ptr<IconLabel> createIconLabelImage(std::shared_ptr<const platform::Texture> texture = nullptr,
                                                    const TextSettings* textSettings = nullptr, unsigned gap = 0,
                                                    bool alignRight = false);

    // ---- dialogs ----
    std::unique_ptr<platform::DisplayObject> createDialogOverlay();
    // Any dialog, unsized: game and padding set, background, title and close added, init run.
    template <class D>
    std::unique_ptr<D> createDialog() {
        auto dialog = std::make_unique<D>();
        prepareDialog(*dialog);
        return dialog;
    }
    std::unique_ptr<Button> createDialogButtonClose();
    std::unique_ptr<VMiniGameDialogMessage> createDialogMessage();
    std::unique_ptr<VMiniGameDialogConfirm> createDialogConfirm();
    std::unique_ptr<VMiniGameOptionsDialog> createOptionsDialog();
    std::unique_ptr<Button> createOptionsButton(const std::string& text = {},
                                                std::shared_ptr<const platform::Texture> icon = nullptr);
    std::unique_ptr<VMiniGamePaymentDialog> createPaymentDialog();
    std::unique_ptr<VMiniGamePaymentItemRenderer> createPaymentItem();
    // The picture of a payment row: the entry at `index`, the last one past the end, none
    // for a negative index or an empty list.
    std::shared_ptr<const platform::Texture> getPaymentItemTexture(int index) const;

    // ---- social dialogs and rows ----
    std::unique_ptr<VMiniGameFacebookFriendsDialog> createFacebookFriendsDialog();
    std::unique_ptr<VMiniGameFacebookFriendItemRenderer> createFacebookFriendItemRenderer();
    std::unique_ptr<VMiniGameFacebookRequestsDialog> createFacebookRequestsDialog();
    std::unique_ptr<VMiniGameFacebookRequestItemRenderer> createFacebookRequestItemRenderer();
    std::unique_ptr<VMiniGameFacebookPicture> createFacebookPicture();
    // The picture of a request row for a request kind.
    virtual std::shared_ptr<const platform::Texture> getFacebookRequestTexture(const std::string& type);
    std::unique_ptr<VMiniGameFacebookRankingItemRenderer> createFacebookRankingItemRenderer();
    std::unique_ptr<VMiniGameFacebookShareDialog> createFacebookShareDialog();

    // ---- tutorial overlay ----
    std::unique_ptr<VMiniGameTutorial> createTutorial();

    // ---- shell screens ----
    // `clockMs` is the runtime clock the splash spinner turns by.
    std::unique_ptr<VMiniGameSplashScreen> createSplashScreen(VMiniGameSplashScreen::ClockMs clockMs);
    std::unique_ptr<VMiniGameLoading> createLoadingModal();
    std::unique_ptr<VMiniGameLoading> createLoading();
    std::unique_ptr<VMiniGameHomeScreen> createHomeScreen();

    // ---- textures ----
    const std::shared_ptr<const platform::Texture>& loadingTexture();
    const std::shared_ptr<const platform::Texture>& backgroundTexture();
    // The atlas region `name` + ".png"; none while no atlas is set.
    std::shared_ptr<const platform::Texture> getTexture(const std::string& name) const;
    // Four nine-slice sets of `name` + "_up", "_down", "_disabled", "_selected" on one grid.
    TextureSetButtonScale9 createButtonScale9TextureSet(const std::string& name, platform::Rectangle grid) const;

    // The language text of `key`, or the key itself when no language is loaded.
    std::string t(const std::string& key) const;
    const Context& context() const { return m_context; }

    // ---- settings ----
    std::shared_ptr<const platform::TextureAtlas> atlas;
    std::uint32_t splashScreenBackgroundColor = 0x333333;
    std::shared_ptr<const platform::Bitmap> splashScreenBackgroundBitmapData;
    VMiniGameSplashScreen::TextFormat splashScreenTextFormat{"Arial", 18, 0xFFFFFF, true};
    std::shared_ptr<const platform::Bitmap> loadingBitmapData;
    ButtonSettings homeScreenButtonSettings;
    std::shared_ptr<const Scale9Textures> frameTextures;
    std::shared_ptr<const Scale9Textures> insetTextures;
    TextSettings textSettingsDefault;
    unsigned textInputW = 200, textInputH = 30;
    VMiniGameSplashScreen::TextFormat textInputTextSettings{"Arial", 24, 0xFFFFFF, true};
    std::shared_ptr<const Scale9Textures> textInputBackgroundTextures;
    std::optional<TextSettings> iconLabelTextSettings;
    ButtonSettings buttonSettingsBase;
    ButtonSettings buttonSettings;
    ButtonSettings buttonSettingsMain;
    ButtonSettings buttonSettingsCancel;
    ButtonSettings buttonSettingsCheck;
    ButtonSettings listItemButtonSettings;
    // The payment rows' style: the list item style itself unless a theme gives its own.
    std::optional<ButtonSettings> paymentItemButtonSettingsOwn;
    const ButtonSettings& paymentItemButtonSettings() const {
        return paymentItemButtonSettingsOwn ? *paymentItemButtonSettingsOwn : listItemButtonSettings;
    }
    unsigned dialogPadding = 10;
    std::shared_ptr<const Scale9Textures> dialogBackgroundTextures;
    int dialogBackgroundMarginH = 0, dialogBackgroundMarginV = 0;
    TextSettings dialogTitleTextSettings;
    TextSettings dialogTextSettings;
    unsigned dialogOptionsW = 500, dialogOptionsH = 500;
    unsigned dialogPromptW = 500, dialogPromptH = 240;
    unsigned paymentDialogW = 560, paymentDialogH = 500;
    unsigned paymentItemHeight = 88, paymentItemSpacing = 4;
    std::vector<std::shared_ptr<const platform::Texture>> paymentItemTextures;
    TextSettings paymentItemTextSettings;
    TextSettings paymentBonusTextSettings;
    TextSettings paymentPriceTextSettings;
    std::shared_ptr<const platform::Texture> facebookDefaultPictureTexture;
    unsigned facebookFriendsDialogW = 560, facebookFriendsDialogH = 500;
    unsigned facebookFriendItemW = 178, facebookFriendItemH = 80, facebookFriendItemSpacing = 3;
    std::optional<TextSettings> facebookFriendItemTextSettings;
    unsigned facebookRequestsDialogW = 560, facebookRequestsDialogH = 500;
    unsigned facebookRequestItemH = 80, facebookRequestItemSpacing = 3;
    std::optional<TextSettings> facebookRequestItemTextSettings;
    std::optional<TextSettings> facebookRankingUsernameTextSettings, facebookRankingScoreTextSettings;
    std::shared_ptr<const platform::Texture> facebookRankingScoreTexture;
    unsigned facebookShareDialogW = 500, facebookShareDialogH = 600;
    TextSettings tutorialTextSettings;

protected:
    // The common button builder: a copy of the settings' skin, the icon, the label, then
    // paddingL/R and the vertical offset, then width, then height.
    std::unique_ptr<Button> createButtonFromSettings(const ButtonSettings& settings, const std::string& text = {},
                                                     std::shared_ptr<const platform::Texture> icon = nullptr);
    void prepareDialog(VMiniGameDialog& dialog);
    virtual std::unique_ptr<VMiniGameTutorial> createTutorialInstance();
    virtual std::unique_ptr<platform::DisplayObject> createTutorialArrow();
    virtual std::unique_ptr<Button> createTutorialNextButton();
    // A list row's skin, gap and paddings, copied from the list item settings.
    void dressListItem(Button& row) const;
    // A nine-slice set of one flat colour, 16 × 16 on the grid (2, 2, 12, 12).
    static std::shared_ptr<const Scale9Textures> flatScale9(std::uint32_t argb);

    Context m_context;

private:
    bool m_initialized = false;
    std::shared_ptr<const platform::Texture> m_loadingTexture;
    std::shared_ptr<const platform::Texture> m_backgroundTexture;
    // The check skin's two pictures, shared with the toggles' icons.
    std::shared_ptr<const platform::Texture> m_checkUp, m_checkDown;
};

}
