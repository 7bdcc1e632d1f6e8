#pragma once
#include <memory>
#include <string>
#include <variant>

#include "platform/runtime/bitmap_codec.hpp"
#include "platform/signals/signal.hpp"

namespace platform {

class Stage;
enum class MouseCursor;

struct GlWindowOptions {
    std::string title = "Zelmo Runner";
    int width = 640;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // Multisampled edges: this many samples a pixel, or none where the driver refuses (logged).
    // None by default: the 3D scene multisamples in a framebuffer of its own (SceneRendererGl),
    // and the 2D interface has no edges that need it.
    int samples = 0;
};

// The game's window on SDL2 with an OpenGL ES 3 context, current from creation on. With
// SDL_VIDEODRIVER=offscreen (set before opening) it is a real context without a display,
// Mesa's llvmpipe on a headless machine, which the screenshot tests use.
// Each frame the app calls pumpEvents (input goes to the stage, in stage points), draws, and
// then swap; readPixels takes the drawn frame before the swap.
class GlWindow {
public:
    static std::variant<std::unique_ptr<GlWindow>, std::string> open(const GlWindowOptions& options);
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow();

    int width() const;  // window points
    int height() const;
    int pixelWidth() const;  // drawable pixels
    int pixelHeight() const;
    const std::string& driver() const { return m_driver; }
    const std::string& glVersion() const { return m_glVersion; }
    // Samples a pixel of the context made (0: not multisampled).
    int samples() const { return m_samples; }

    // Hands waiting input to `stage` (mouse as touch 0, wheel, text input and editing keys
    // while a field has the focus); false once the player asked to quit (SDL_QUIT, or the
    // window closed: it must not be drawn again).
    bool pumpEvents(Stage& stage);
    void applyCursor(MouseCursor cursor);
    void swap();
    // The colour buffer as drawn so far, top row first.
    Bitmap readPixels() const;

    // Keys for the game's own controls, by the runtime's key codes (arrows 37 to 40, letters
    // 65 to 90 as capitals, digits 48 to 57, space 32, enter 13, escape 27), and pressed (true)
    // or released. Other keys are not passed on.
    Signal<int, bool> signalKey;
    // The window was minimised (false) or restored (true).
    Signal<bool> signalActive;
    // The window's new size in points; the app sizes its stage from it.
    Signal<int, int> signalResized;

    struct Sdl;
    explicit GlWindow(std::unique_ptr<Sdl> sdl);

private:
    std::unique_ptr<Sdl> m_sdl;
    std::string m_driver;
    std::string m_glVersion;
    bool m_textInput = false;
    int m_samples = 0;
};

}
