/*
 * Draws the boot view and animates its spinner from an injected clock. Being added to the stage
 * starts the time base and the frame callback, and being removed drops the callback again. The
 * owner adds the parts first and then calls resize, which places whatever exists by then.
 * showLoading and showText switch between spinner and text, so only one of them is visible after
 * either call.
 */
#include "lib/minigames/view/misc/v_mini_game_splash_screen.hpp"

#include <cmath>
#include <numbers>

#include "lib/widgets/containers/container.hpp"
#include "platform/display/image.hpp"
#include "platform/display/quad.hpp"
#include "platform/display/text_field.hpp"
#include "platform/display/texture.hpp"
#include "platform/runtime/bitmap.hpp"

namespace lib {

namespace {
constexpr float kTextWidth = 256;
constexpr float kTextHeight = 32;
constexpr double kDegreesPerSecond = 45;

std::unique_ptr<platform::Image> smoothedPicture(const platform::Bitmap& bitmap) {
    auto picture = std::make_unique<platform::Image>(platform::Texture::fromBitmap(bitmap, false));
    picture->setSmoothing(platform::TextureSmoothing::Bilinear);
    return picture;
}
}

// This connection stays for the object's whole life, so the splash can leave the stage and come
// back, with onAdded starting the animation anew each time.
VMiniGameSplashScreen::VMiniGameSplashScreen(ClockMs clock) : m_clock(std::move(clock)) {
    m_addedConnection = signalAddedToStage.add([this] { onAdded(); });
}

// The callbacks capture this, so they are disconnected while the members they use still exist.
VMiniGameSplashScreen::~VMiniGameSplashScreen() {
    signalAddedToStage.remove(m_addedConnection);
    signalRemovedFromStage.remove(m_removedConnection);
    signalEnterFrame.remove(m_frameConnection);
}

// The time base restarts here so that time spent off the stage adds no rotation. Earlier
// connections are dropped first, so a repeated added signal cannot leave two frame callbacks
// running.
void VMiniGameSplashScreen::onAdded() {
    m_time = m_clock ? m_clock() : 0;
    signalEnterFrame.remove(m_frameConnection);
    signalRemovedFromStage.remove(m_removedConnection);
    m_frameConnection = signalEnterFrame.add([this](double) { onFrame(); });
    m_removedConnection = signalRemovedFromStage.add([this] { onRemoved(); });
}

void VMiniGameSplashScreen::onRemoved() {
    signalEnterFrame.remove(m_frameConnection);
    signalRemovedFromStage.remove(m_removedConnection);
    m_frameConnection = m_removedConnection = 0;
}

void VMiniGameSplashScreen::onFrame() {
    if (!m_loadingWrapper || !m_loadingWrapper->visible() || !m_clock) return;
    const double now = m_clock();
    // Milliseconds become degrees and then radians: 16 ms between frames gives 45 * 16 / 1000 =
    // 0.72 degrees.
    const double degrees = kDegreesPerSecond * (now - m_time) / 1000.0;
    m_loadingWrapper->setRotation(m_loadingWrapper->rotation() +
                                  static_cast<float>(degrees * std::numbers::pi / 180.0));
    m_time = now;
}

void VMiniGameSplashScreen::resize(float width, float height) {
    if (m_background) {
        m_background->setWidth(width);
        m_background->setHeight(height);
    }
    // Spinner and text share this line three quarters down. At 1024 by 1000 it is y = 750: the
    // spinner's centre goes to x = 512, and a field 256 wide starts at x = (1024 - 256) / 2 = 384.
    const float lowerQuarter = std::floor(height * 0.75f);
    if (m_loadingWrapper) m_loadingWrapper->setPosition(static_cast<float>(halfDown(width)), lowerQuarter);
    if (m_textField) m_textField->setPosition(static_cast<float>(halfDown(width - m_textField->width())), lowerQuarter);
}

platform::DisplayObject* VMiniGameSplashScreen::addBackgroundQuad(std::uint32_t color) {
    m_background = addChild(std::make_unique<platform::Quad>(100, 100, color));
    return m_background;
}

platform::DisplayObject* VMiniGameSplashScreen::addBackgroundImage(std::shared_ptr<const platform::Bitmap> bitmap) {
    // Without a bitmap a black quad stands in, so there is still a background for resize to
    // stretch.
    if (!bitmap) return addBackgroundQuad();
    m_background = addChild(smoothedPicture(*bitmap));
    return m_background;
}

platform::DisplayObject* VMiniGameSplashScreen::addLoadingImage(std::shared_ptr<const platform::Bitmap> bitmap) {
    // The wrapper is made even without a bitmap, so showing, hiding and placing the spinner work
    // the same with nothing to draw; the null result tells the caller there is no picture.
    m_loadingWrapper = addChild(std::make_unique<platform::DisplayObjectContainer>());
    if (!bitmap) return nullptr;
    auto picture = smoothedPicture(*bitmap);
    // Shifting the picture by minus half its size puts its centre on the wrapper's origin, the
    // point the wrapper turns about. A 64 by 64 bitmap goes to (-32, -32).
    picture->setPosition(static_cast<float>(-halfDown(static_cast<float>(bitmap->width))),
                         static_cast<float>(-halfDown(static_cast<float>(bitmap->height))));
    m_loading = m_loadingWrapper->addChild(std::move(picture));
    return m_loading;
}

platform::TextField* VMiniGameSplashScreen::addTextField(std::shared_ptr<platform::FontRegistry> fonts,
                                                         TextFormat format) {
    auto field = std::make_unique<platform::TextField>(std::move(fonts), kTextWidth, kTextHeight, std::string(),
                                                       format.font, format.size, format.color, format.bold);
    field->setHAlign(platform::HAlign::Center);
    // Hidden until showText has something to say, so the spinner is what shows first.
    field->setVisible(false);
    m_textField = addChild(std::move(field));
    return m_textField;
}

void VMiniGameSplashScreen::showLoading() {
    if (m_textField) m_textField->setVisible(false);
    if (m_loadingWrapper) m_loadingWrapper->setVisible(true);
}

void VMiniGameSplashScreen::showText(const std::string& text) {
    if (m_textField) {
        m_textField->setText(text);
        m_textField->setVisible(true);
    }
    // Hiding the wrapper also stops the rotation, as onFrame returns early for an invisible one.
    if (m_loadingWrapper) m_loadingWrapper->setVisible(false);
}

}
