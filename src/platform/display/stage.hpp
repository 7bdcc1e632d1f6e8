#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/display_object_container.hpp"
#include "platform/display/touch.hpp"
#include "platform/runtime/attachments.hpp"

namespace platform {

class EditableText;
class FontRegistry;

struct WheelEvent {
    Point stagePosition;
    float delta;  // positive: wheel turned away from the player
};

enum class MouseCursor { Auto, Hand };
enum class EditKey { Backspace, Enter, Left, Right, Home, End };

// The root of the 2D display list, in logical points of `stageWidth` × `stageHeight`.
// The window helper feeds it input in stage coordinates; each frame the app calls
// advanceTime (enter-frame) and then render. Above the children lies the overlay, for the
// editable text fields, which is drawn last and touched first. The stage owns the font
// registry that its text fields use.
//   frame
//     ├─ input        touchBegan/Moved/Ended, hover, mouseWheel, textInput, keyDown
//     ├─ advanceTime  signalEnterFrame of every object on the stage that listens
//     └─ render       children, then the overlay, into a Painter
class Stage final : public DisplayObjectContainer {
public:
    Stage(float width, float height, std::shared_ptr<FontRegistry> fonts = nullptr);
    ~Stage() override;

    float stageWidth() const { return m_width; }
    float stageHeight() const { return m_height; }
    void setSize(float width, float height);
    Signal<> signalResize;

    // Touches, by id; the mouse is touch 0 and hovers between presses.
    void touchBegan(int id, Point position);
    void touchMoved(int id, Point position);
    void touchEnded(int id, Point position);
    void hover(Point position);
    // The pointer left the window: a hovering mouse stops hovering.
    void pointerLeft();
    std::size_t numTouches() const { return m_touches.size(); }

    void mouseWheel(Point position, float delta);
    Signal<const WheelEvent&> signalMouseWheel;
    // A press released, at its stage position (the platform's "click" on the stage itself).
    Signal<Point> signalClick;

    // Keyboard focus for text editing; null for none. Changing it tells both fields.
    EditableText* focus() const;
    void setFocus(EditableText* field);
    void textInput(std::string_view utf8);
    void keyDown(EditKey key);

    MouseCursor cursor() const { return m_cursor; }
    void setCursor(MouseCursor cursor) { m_cursor = cursor; }

    void advanceTime(double seconds);
    void render(Painter& painter);

    DisplayObjectContainer& overlay() { return *m_overlay; }
    FontRegistry& fonts() { return *m_fonts; }
    const std::shared_ptr<FontRegistry>& sharedFonts() const { return m_fonts; }

    // What upper layers keep per stage (the secure-click route, ...); it goes first when the
    // stage goes, while the stage's children and signals still stand.
    Attachments& attachments() { return m_attachments; }

    // The overlay first, then the children; the stage itself when nothing else is hit.
    DisplayObject* hitTest(Point localPoint) override;

private:
    Touch* findTouch(int id);
    // Marks every other touch stationary, then tells the changed touch's target (and the
    // target a hovering mouse just left).
    void dispatchTouches(const Touch& changed, DisplayHandle leftHoverTarget = {});
    void dropEnded();

    float m_width;
    float m_height;
    std::shared_ptr<FontRegistry> m_fonts;
    std::unique_ptr<DisplayObjectContainer> m_overlay;
    std::vector<Touch> m_touches;
    DisplayHandle m_focus;
    MouseCursor m_cursor = MouseCursor::Auto;
    Attachments m_attachments;  // last: destroyed first
};

}
