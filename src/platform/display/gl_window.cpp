/*
 * Opens an SDL window with an OpenGL ES 3 context and connects it to the stage. In each pump,
 * waiting SDL events become touches, hovers, text and editing keys for the stage, or signals for
 * game keys, activity and size. Whether a stage field has the focus decides if a key press edits
 * text or reaches the game. SDL's handles live in one owner whose destructor also undoes the video
 * start, so an early return while opening cleans up too.
 */
#include "platform/display/gl_window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/display/display_log.hpp"
#include "platform/display/stage.hpp"

namespace platform {

// Created only after the video subsystem has started, so the quit in the destructor matches
// exactly one start. The order of release matters: the cursors and the context go before the
// window, and the subsystem goes last. Each handle may still be null when opening stopped halfway.
struct GlWindow::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_Cursor* hand = nullptr;
    SDL_Cursor* arrow = nullptr;
    ~Sdl() {
        if (hand) SDL_FreeCursor(hand);
        if (arrow) SDL_FreeCursor(arrow);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// SDL's key codes as the runtime's: the game's controls are written against those.
int runtimeKeyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        case SDLK_SPACE: return 32;
        case SDLK_RETURN: return 13;
        case SDLK_ESCAPE: return 27;
        default: break;
    }
    // SDL's letter key codes are the lower-case characters, so they are shifted to capitals:
    // SDLK_d gives 65 + 3 = 68. Zero means the key has no code here, and pumpEvents drops it.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    return 0;
}

}

GlWindow::GlWindow(std::unique_ptr<Sdl> sdl) : m_sdl(std::move(sdl)) {}
GlWindow::~GlWindow() = default;

std::variant<std::unique_ptr<GlWindow>, std::string> GlWindow::open(const GlWindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("SDL video could not start: ") + SDL_GetError();
    auto sdl = std::make_unique<Sdl>();
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    std::string driverName = "none";
    // Multisampled first; a driver that refuses it gets a plain context.
    int samples = std::max(0, options.samples);
    // Runs at most twice. A failure with samples above 0 destroys the window, because its pixel
    // format was chosen for multisampling, and tries again with 0. A failure at 0 leaves the loop,
    // and the checks below tell a missing window from a missing context.
    for (;;) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        sdl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
        const char* driver = SDL_GetCurrentVideoDriver();
        driverName = driver ? driver : "none";
        if (sdl->window) sdl->context = SDL_GL_CreateContext(sdl->window);
        if (sdl->context || samples == 0) break;
        displayLog("GlWindow", std::string("no ") + std::to_string(samples) +
                                   "x multisampled context, drawing without: " + SDL_GetError());
        if (sdl->window) SDL_DestroyWindow(sdl->window);
        sdl->window = nullptr;
        samples = 0;
    }
    if (!sdl->window) return "SDL window (" + driverName + ") could not open: " + SDL_GetError();
    if (!sdl->context) {
        return "OpenGL ES 3.0 context (" + driverName + " video driver) could not be made: " + SDL_GetError();
    }
    SDL_GL_MakeCurrent(sdl->window, sdl->context);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // Matches m_textInput, which starts as false; pumpEvents only calls SDL when the wanted state
    // differs from that flag.
    SDL_StopTextInput();  // on until a field takes the focus
    sdl->hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    sdl->arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);

    auto window = std::make_unique<GlWindow>(std::move(sdl));
    window->m_driver = driverName;
    int madeSamples = 0;
    // The context may have a different number of samples than was asked for, so the count is read
    // back from it.
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &madeSamples) == 0) window->m_samples = madeSamples;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    window->m_glVersion = version ? version : "";
    // epoxy reports the version as ten times the major plus the minor, so 30 is 3.0. It reads the
    // current context, so this must follow SDL_GL_MakeCurrent. Returning the message destroys the
    // window just made.
    if (epoxy_gl_version() < 30 || epoxy_is_desktop_gl()) {
        return "the context is not OpenGL ES 3 (" + window->m_glVersion + ")";
    }
    return window;
}

int GlWindow::width() const {
    int w = 0;
    SDL_GetWindowSize(m_sdl->window, &w, nullptr);
    return w;
}

int GlWindow::height() const {
    int h = 0;
    SDL_GetWindowSize(m_sdl->window, nullptr, &h);
    return h;
}

int GlWindow::pixelWidth() const {
    int w = 0;
    SDL_GL_GetDrawableSize(m_sdl->window, &w, nullptr);
    return w;
}

int GlWindow::pixelHeight() const {
    int h = 0;
    SDL_GL_GetDrawableSize(m_sdl->window, nullptr, &h);
    return h;
}

bool GlWindow::pumpEvents(Stage& stage) {
    // Window points to stage points: the stage is stretched over the whole window.
    auto toStage = [&](int x, int y) {
        // The window size is read for each event, so a resize earlier in the same queue already
        // counts. With a stage 640 wide in a window 320 wide, x = 100 becomes 200. The lower limit
        // of 1 avoids dividing by zero.
        float sx = stage.stageWidth() / static_cast<float>(std::max(1, width()));
        float sy = stage.stageHeight() / static_cast<float>(std::max(1, height()));
        return Point{static_cast<float>(x) * sx, static_cast<float>(y) * sy};
    };
    // Checked once before the queue is read: a focus change caused by an event below switches
    // SDL's text input at the next call.
    bool wantText = stage.focus() != nullptr;
    if (wantText != m_textInput) {
        m_textInput = wantText;
        wantText ? SDL_StartTextInput() : SDL_StopTextInput();
    }
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // Only the result changes here; the rest of the queue is still handled before the
            // function returns false.
            case SDL_QUIT: keepRunning = false; break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // Motion with the left button held continues touch 0; otherwise it is only a
                // hover.
                if (e.motion.state & SDL_BUTTON_LMASK) stage.touchMoved(0, toStage(e.motion.x, e.motion.y));
                else stage.hover(toStage(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) stage.touchBegan(0, toStage(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) stage.touchEnded(0, toStage(e.button.x, e.button.y));
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                // The pointer position is asked for separately, as the wheel event is used only
                // for its amount.
                SDL_GetMouseState(&x, &y);
                stage.mouseWheel(toStage(x, y), static_cast<float>(e.wheel.y));
                break;
            }
            case SDL_TEXTINPUT: stage.textInput(e.text.text); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                // Only presses are held back while a field has the focus. Releases still reach
                // signalKey, so a game key held down when the field took the focus is also
                // reported as released; listeners can therefore get a release without a press.
                if (down && stage.focus()) {
                    switch (e.key.keysym.sym) {
                        case SDLK_BACKSPACE: stage.keyDown(EditKey::Backspace); break;
                        case SDLK_RETURN:
                        case SDLK_KP_ENTER: stage.keyDown(EditKey::Enter); break;
                        case SDLK_LEFT: stage.keyDown(EditKey::Left); break;
                        case SDLK_RIGHT: stage.keyDown(EditKey::Right); break;
                        case SDLK_HOME: stage.keyDown(EditKey::Home); break;
                        case SDLK_END: stage.keyDown(EditKey::End); break;
                        default: break;
                    }
                    break;  // keys typed into a field are not game controls
                }
                // Auto-repeat is dropped, so a held key is reported as pressed once until it is
                // released.
                if (int code = runtimeKeyCode(e.key.keysym.sym); code && !e.key.repeat) signalKey.dispatch(code, down);
                break;
            }
            case SDL_WINDOWEVENT:
                // The window's close button (or the window manager's close): a quit.
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) keepRunning = false;
                else if (e.window.event == SDL_WINDOWEVENT_LEAVE) stage.pointerLeft();
                else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) signalActive.dispatch(false);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED) signalActive.dispatch(true);
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    signalResized.dispatch(e.window.data1, e.window.data2);
                break;
            default: break;
        }
    }
    // Applied after the whole queue, so the cursor fits the stage's state after the last event.
    applyCursor(stage.cursor());
    return keepRunning;
}

void GlWindow::applyCursor(MouseCursor cursor) {
    SDL_Cursor* wanted = cursor == MouseCursor::Hand ? m_sdl->hand : m_sdl->arrow;
    // A cursor that could not be created is null and leaves the present one in place. The
    // comparison avoids setting the same cursor again every frame.
    if (wanted && SDL_GetCursor() != wanted) SDL_SetCursor(wanted);
}

void GlWindow::swap() { SDL_GL_SwapWindow(m_sdl->window); }

Bitmap GlWindow::readPixels() const {
    int w = pixelWidth(), h = pixelHeight();
    Bitmap bitmap(w, h);
    // A drawable without area returns here, before any GL call.
    if (bitmap.isEmpty()) return bitmap;
    // Rows of four-byte pixels are already a multiple of 4 long, so this alignment adds no padding
    // and the row size below holds.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<std::uint8_t> raw(bitmap.pixels.size());
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    auto row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {  // GL's rows start at the bottom
        // With h = 3, output row 0 comes from raw row 2 and output row 2 from raw row 0.
        std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * row), row,
                    bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    return bitmap;
}

}
