/*
 * Builds the two big menu entries and routes their clicks to the actions given in setup. The
 * entries live as long as the menu, while the actions come with setup and go with cleanup. The
 * column is laid out from the menu's own size, so each resize has to place it again.
 */
#include "game/view/ui/main/v_main_menu.hpp"

#include "game/view/theme.hpp"
#include "game/view/ui_assets.hpp"
#include "game/view/ui_texts.hpp"
#include "lib/widgets/controls/i_button_background.hpp"
#include "lib/widgets/layouts/layout_linear.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/display/texture.hpp"

namespace game {

namespace {
constexpr float kMenuButtonWidth = 600;
constexpr unsigned kGap = 20;
constexpr int kLabelInset = 70;
}

VMainMenuButton::VMainMenuButton(Theme& theme, const std::string& text) : lib::Button(theme.context().fonts) {
    const lib::ButtonSettings& settings = theme.menuButtonSettings;
    if (settings.background) addBackground(settings.background->clone());
    // The green skin has no picture at either end: the label is centred on the button, kept
    // clear of the rounded caps.
    paddingL = kLabelInset;
    // Equal insets on both sides keep the label's centre on the button's centre; of the 600 width,
    // 460 remain between them.
    paddingR = kLabelInset;
    offsetY = -10;
    auto label = theme.createTextGreyBig();
    label->setHAlign(platform::HAlign::Center);
    label->setText(text);
    addLabel(std::move(label));
    setW(kMenuButtonWidth);
    setH(theme.picture(ui_assets::kHomeButtonUp)->height());
}

VMainMenu::VMainMenu(Theme& theme) {
    worldcup = addChild(std::make_unique<VMainMenuButton>(theme, theme.t(std::string(ui_texts::kMenuWorldCup))));
    arcade = addChild(std::make_unique<VMainMenuButton>(theme, theme.t(std::string(ui_texts::kMenuArcade))));
    setLayout(std::make_unique<lib::LayoutVertical>(*this, kGap, "center", "bottom"));
}

void VMainMenu::setup(const Setup& data) {
    lib::Container::setup(lib::Json::object());
    worldCupFn = data.worldCupFn;
    arcadeFn = data.arcadeFn;
    // The handler looks worldCupFn up at the click, not here, so after cleanup has emptied it a
    // click does nothing.
    worldcup->click = [this] {
        if (worldCupFn) worldCupFn();
    };
    arcade->click = [this] {
        if (arcadeFn) arcadeFn();
    };
}

void VMainMenu::cleanup() {
    lib::Container::cleanup();
    worldCupFn = nullptr;
    arcadeFn = nullptr;
}

void VMainMenu::resize(float width, float height) {
    lib::Container::resize(width, height);
    // Runs after the base has taken the new size, because the column is centred in the box and
    // stands on its bottom edge.
    if (layout()) layout()->update();
}

}
