#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "game/view/ui_assets.hpp"
#include "lib/minigames/view/theme/mini_game_theme.hpp"

namespace lib {
class Assets;
class Scale9Textures;
}

namespace game {

// The game's look (G.theme): the shell's default theme with its flat colours replaced by the
// pictures of atlas "main" and the game's bitmap fonts, plus the game's own text and button
// styles and a few factories. Made by the screen flow at UI set-up, before the display is up
// (only the splash and loading pictures then); init() runs once the atlas "main" and the start
// fonts are loaded, and after it the fields are only read.
//
// Every picture goes through picture(): a region missing from its atlas (or an atlas not
// loaded) shows the asset manager's placeholder square and is logged once, so a lost picture
// never leaves a null texture behind a button.
class Theme : public lib::MiniGameTheme {
public:
    // `assets`: where the atlases are (not owned; none: every picture is the placeholder).
    explicit Theme(Context context, lib::Assets* assets = nullptr);
    ~Theme() override;

    void init() override;

    // The region `name` of an atlas, or the placeholder.
    std::shared_ptr<const platform::Texture> picture(std::string_view name,
                                                     std::string_view atlas = ui_assets::kAtlasMain) const;
    lib::Assets* assets() const { return m_assets; }

    // ---- text factories ----
    std::unique_ptr<lib::Text> createTextGrey();
    std::unique_ptr<lib::Text> createTextGreyBig();
    std::unique_ptr<lib::Text> createTextChromeBig();
    std::unique_ptr<lib::Text> createTextArcadeName();
    std::unique_ptr<lib::Text> createTextGameScore();
    std::unique_ptr<lib::Text> createTextGameTitle();
    // The chrome text growing with its text.
    std::unique_ptr<lib::Text> createTitleChrome();

    // ---- buttons ----
    // The main button, 80 high.
    std::unique_ptr<lib::Button> createDialogButtonMainBig(const std::string& text = {},
                                                           std::shared_ptr<const platform::Texture> icon = nullptr);
    // "icon_" + type with the chrome text ("bucks", "tokens").
    std::unique_ptr<lib::IconLabel> createIconLabelChrome(std::string_view type);
    // The picture close button, sized by its picture; every dialog's close comes from here.
    std::unique_ptr<lib::Button> createButtonClose() override;
    // The close button as a square of textInputH.
    std::unique_ptr<lib::Button> createTextInputClearButton() override;
    // "fb_request_balls" for the lives requests, "fb_request_key" for the episode ones, else
    // the default picture.
    std::shared_ptr<const platform::Texture> getFacebookRequestTexture(const std::string& type) override;

    // ---- the game's styles (set by init) ----
    lib::TextSettings textSettingsGrey;
    lib::TextSettings textSettingsGreyBig;
    lib::TextSettings textSettingsChromeBig;
    lib::TextSettings textSettingsBalls;
    lib::TextSettings textSettingsArcadeName;
    lib::TextSettings textSettingsGameScore;
    lib::TextSettings textSettingsGameTitle;
    lib::TextSettings textSettingsIconLabelChrome;
    lib::ButtonSettings purchaseButtonSettings;
    lib::ButtonSettings menuButtonSettings;
    lib::ButtonSettings worldCupItemButtonSettings;
    lib::ButtonSettings worldCupItemHighLightButtonSettings;
    lib::ButtonSettings arcadeScoreItemButtonSettings;
    lib::ButtonSettings tabButtonSettings;
    std::shared_ptr<const lib::Scale9Textures> progressBackgroundTextures;
    std::shared_ptr<const lib::Scale9Textures> progressBarTextures;

protected:
    // The game's overlay (trainer, swipe gesture, arrow keys) in place of the shell's.
    std::unique_ptr<lib::VMiniGameTutorial> createTutorialInstance() override;
    std::unique_ptr<platform::DisplayObject> createTutorialArrow() override;

private:
    std::shared_ptr<const lib::Scale9Textures> nineSlice(std::string_view name, ui_assets::Grid grid) const;
    lib::TextureSetButtonScale9 nineSliceStates(std::string_view up, std::string_view down, std::string_view disabled,
                                                ui_assets::Grid grid) const;
    std::unique_ptr<lib::IButtonBackground> threeSliceSkin(std::string_view up, std::string_view down,
                                                           std::string_view disabled, ui_assets::Caps caps) const;

    lib::Assets* m_assets;  // not owned
    // Without an asset manager: one placeholder and the names already reported.
    mutable std::shared_ptr<const platform::Texture> m_placeholder;
    mutable std::set<std::string> m_reported;
};

}
