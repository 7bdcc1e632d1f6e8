#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/display_object_container.hpp"
#include "platform/display/text_layout.hpp"
#include "platform/signals/signal.hpp"

namespace platform {
struct Bitmap;
class FontRegistry;
class TextField;
}

namespace lib {

// The boot screen: a background, a spinner or one line of text. It lives on the native layer
// above the GPU image, laid out in device pixels, so it can stand before the 2D interface has
// started and while it starts. The spinner turns 45 degrees per second of the runtime clock,
// only while the splash is on the stage and the spinner shows.
class VMiniGameSplashScreen : public platform::DisplayObjectContainer {
public:
    // The runtime clock in milliseconds.
    using ClockMs = std::function<double()>;
    explicit VMiniGameSplashScreen(ClockMs clock);
    ~VMiniGameSplashScreen() override;

    struct TextFormat {
        std::string font = "Arial";
        float size = 18;
        std::uint32_t color = 0xFFFFFF;
        bool bold = true;
    };

    void resize(float width, float height);
    platform::DisplayObject* addBackgroundQuad(std::uint32_t color = 0);
    platform::DisplayObject* addBackgroundImage(std::shared_ptr<const platform::Bitmap> bitmap);
    platform::DisplayObject* addLoadingImage(std::shared_ptr<const platform::Bitmap> bitmap);
    platform::TextField* addTextField(std::shared_ptr<platform::FontRegistry> fonts, TextFormat format);
    void showLoading();
    void showText(const std::string& text);

    platform::DisplayObject* background() const { return m_background; }
    platform::DisplayObject* loading() const { return m_loading; }
    platform::DisplayObjectContainer* loadingWrapper() const { return m_loadingWrapper; }
    platform::TextField* textField() const { return m_textField; }

private:
    void onAdded();
    void onRemoved();
    void onFrame();

    ClockMs m_clock;
    platform::DisplayObject* m_background = nullptr;  // children
    platform::DisplayObject* m_loading = nullptr;
    platform::DisplayObjectContainer* m_loadingWrapper = nullptr;
    platform::TextField* m_textField = nullptr;
    double m_time = 0;
    platform::SignalConnection m_addedConnection = 0, m_removedConnection = 0, m_frameConnection = 0;
};

}
