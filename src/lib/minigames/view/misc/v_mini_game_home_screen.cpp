/*
 * Builds the login view from the parts its owner adds and lays them out in resize. addButtonList
 * has to run before a button is added, since the add methods put each button straight into that
 * column. Both login handlers read connectFn at the moment of the tap, so it can be replaced
 * without rewiring the buttons, and a tap does nothing while it is empty.
 */
#include "lib/minigames/view/misc/v_mini_game_home_screen.hpp"

#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/layouts/layout_linear.hpp"
#include "platform/display/quad.hpp"

namespace lib {

// The 100 by 100 size is only a starting value: resize stretches the background to the container,
// and only the one added last.
platform::DisplayObject* VMiniGameHomeScreen::addBackgroundQuad(std::uint32_t color) {
    m_background = addChild(std::make_unique<platform::Quad>(100, 100, color));
    return m_background;
}

platform::DisplayObject* VMiniGameHomeScreen::addBackgroundImage(std::shared_ptr<const platform::Texture> texture) {
    m_background = addChild(std::make_unique<Image>(std::move(texture), true));
    return m_background;
}

Container* VMiniGameHomeScreen::addButtonList(unsigned gap) {
    auto list = std::make_unique<Container>();
    list->setLayout(std::make_unique<LayoutVertical>(*list, gap, "left", "top"));
    m_buttonList = addChild(std::move(list));
    return m_buttonList;
}

Button* VMiniGameHomeScreen::addFacebookButton(std::unique_ptr<Button> button) {
    button->click = [this] { onFacebook(); };
    button->enableSecureClick();
    return addButton(std::move(button));
}

Button* VMiniGameHomeScreen::addGuestButton(std::unique_ptr<Button> button) {
    button->click = [this] { onGuest(); };
    return addButton(std::move(button));
}

Button* VMiniGameHomeScreen::addButton(std::unique_ptr<Button> button) {
    Button* raw = m_buttonList->addChild(std::move(button));
    m_buttonList->layout()->update();
    return raw;
}

// On a 760 by 1000 screen with a column 300 wide, the column stands at x = (760 - 300) / 2 = 230
// and y = 650. Parts not added yet are skipped.
void VMiniGameHomeScreen::resize(float width, float height) {
    Container::resize(width, height);
    if (m_background) {
        m_background->setWidth(w());
        m_background->setHeight(h());
    }
    if (m_buttonList) {
        m_buttonList->layout()->update();
        // The column's width is its widest button.
        const float listW = m_buttonList->layout()->childrenWidth();
        m_buttonList->setPosition(static_cast<float>(halfDown(w() - listW)), static_cast<float>(whole(height * 0.65f)));
    }
}

void VMiniGameHomeScreen::onFacebook() {
    if (connectFn) connectFn(true);
}

void VMiniGameHomeScreen::onGuest() {
    if (connectFn) connectFn(false);
}

}
