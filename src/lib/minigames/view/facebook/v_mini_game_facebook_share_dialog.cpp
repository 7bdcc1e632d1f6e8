/*
 * Offers a share button and an icon that may come later through a promise. A loaded texture
 * replaces the current icon and triggers a new layout, and cleanup ends the showing so that
 * textures still loading for it are ignored.
 */
#include "lib/minigames/view/facebook/v_mini_game_facebook_share_dialog.hpp"

#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/display/image.hpp"
#include "lib/widgets/text/text.hpp"
#include "platform/display/texture.hpp"

namespace lib {

namespace {
constexpr float kLift = 40;
}

VMiniGameFacebookShareDialog::~VMiniGameFacebookShareDialog() { *m_alive = false; }

Button* VMiniGameFacebookShareDialog::addShare(std::unique_ptr<Button> button) {
    button->enableSecureClick();
    // Looks up shareFn at the click, so setupShare may be called before or after addShare.
    button->click = [this] {
        if (shareFn) shareFn();
    };
    m_share = addButton(std::move(button));
    return m_share;
}

void VMiniGameFacebookShareDialog::setupShare(std::function<void()> onShare) { shareFn = std::move(onShare); }

void VMiniGameFacebookShareDialog::addImageLoader(const Promise& texture) {
    std::weak_ptr<bool> alive = m_alive;
    const unsigned showing = m_showing;
    texture.then(
        [this, alive, showing](const Value& value) -> Value {
            // The expiry test comes first because reading m_showing needs a living dialog. A
            // loader started at showing 0 is ignored once cleanup has raised the number to 1.
            if (alive.expired() || showing != m_showing) return Value();
            addImageTexture(value.as<platform::Texture>());
            return Value();
        },
        [](const Value&) -> Value { return Value(); });
}

// A null texture leaves the current icon in place; any other replaces it, so icons do not pile up.
void VMiniGameFacebookShareDialog::addImageTexture(std::shared_ptr<const platform::Texture> texture) {
    if (!texture) return;
    removeIcon();
    auto image = std::make_unique<Image>(std::move(texture), true);
    addIcon(std::move(image));
    // The icon usually arrives after the dialog was laid out, so the layout runs again at the same
    // size.
    if (w() >= 0 && h() >= 0) resize(w(), h());
}

void VMiniGameFacebookShareDialog::resize(float width, float height) {
    VMiniGameDialog::resize(width, height);
    // The lift is relative to where the base resize has just put the icon: 200 becomes 160.
    if (icon()) icon()->setY(icon()->y() - kLift);
    if (message()) message()->setY(message()->y() - kLift);
}

void VMiniGameFacebookShareDialog::cleanup() {
    VMiniGameDialog::cleanup();
    ++m_showing;
    removeIcon();
    shareFn = nullptr;
}

}
