#pragma once
#include <functional>
#include <memory>

#include "lib/widgets/containers/container.hpp"

namespace platform {
class Texture;
}

namespace lib {

class Button;

// The login screen: a background over the whole screen and, centred from 65 % of its height
// down, a column with the social-network login button and the guest button. connectFn hears
// true for a login with the social network, false for a guest; it is handed over again on
// every showing.
class VMiniGameHomeScreen : public Container {
public:
    platform::DisplayObject* addBackgroundQuad(std::uint32_t color = 0);
    platform::DisplayObject* addBackgroundImage(std::shared_ptr<const platform::Texture> texture);
    Container* addButtonList(unsigned gap);
    Button* addFacebookButton(std::unique_ptr<Button> button);
    Button* addGuestButton(std::unique_ptr<Button> button);
    Button* addButton(std::unique_ptr<Button> button);
    void resize(float width, float height) override;

    platform::DisplayObject* background() const { return m_background; }
    Container* buttonList() const { return m_buttonList; }
    std::function<void(bool)> connectFn;

protected:
    void onFacebook();
    void onGuest();

private:
    platform::DisplayObject* m_background = nullptr;  // children
    Container* m_buttonList = nullptr;
};

}
