#pragma once
#include <memory>
#include <string>

#include "platform/display/geometry.hpp"
#include "platform/signals/signal.hpp"
#include "platform/tween/tween_target.hpp"

namespace platform {

class DisplayObject;
class DisplayObjectContainer;
class Painter;
class Stage;
class TouchEvent;

// A reference to a display object that turns null when the object is destroyed. Touches,
// focus and event chains hold these, since a handler may destroy what it was called for.
class DisplayHandle {
public:
    DisplayHandle() = default;
    DisplayObject* get() const { return m_box ? *m_box : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const DisplayHandle& a, const DisplayHandle& b) { return a.get() == b.get(); }

private:
    friend class DisplayObject;
    explicit DisplayHandle(std::shared_ptr<DisplayObject*> box) : m_box(std::move(box)) {}
    std::shared_ptr<DisplayObject*> m_box;
};

// A node of the 2D display list: position, pivot, scale, rotation (radians, clockwise on
// screen), alpha, visibility and touchability, drawn and hit-tested in its parent's space.
// Its parent owns it (DisplayObjectContainer); everything else refers to it by pointer or
// DisplayHandle. Rendering and hit tests run on the CPU; a backend only draws the result.
class DisplayObject : public TweenTarget {
public:
    DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    ~DisplayObject() override;

    float x() const { return m_x; }
    float y() const { return m_y; }
    void setX(float v) { m_x = v; }
    void setY(float v) { m_y = v; }
    void setPosition(float x, float y) {
        m_x = x;
        m_y = y;
    }
    float pivotX() const { return m_pivotX; }
    float pivotY() const { return m_pivotY; }
    void setPivotX(float v) { m_pivotX = v; }
    void setPivotY(float v) { m_pivotY = v; }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    void setScaleX(float v) { m_scaleX = v; }
    void setScaleY(float v) { m_scaleY = v; }
    void setScale(float v) { m_scaleX = m_scaleY = v; }
    float rotation() const { return m_rotation; }
    void setRotation(float radians) { m_rotation = radians; }
    float alpha() const { return m_alpha; }
    void setAlpha(float v) { m_alpha = std::clamp(v, 0.0f, 1.0f); }
    bool visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    bool touchable() const { return m_touchable; }
    void setTouchable(bool v) { m_touchable = v; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // Shown with a visible area: visible, alpha above 0 and neither scale 0.
    bool hasVisibleArea() const { return m_visible && m_alpha > 0 && m_scaleX != 0 && m_scaleY != 0; }

    DisplayObjectContainer* parent() const { return m_parent; }
    // Takes this object out of its parent and hands it to the caller (null without a parent).
    std::unique_ptr<DisplayObject> removeFromParent();
    DisplayObject* root();
    const DisplayObject* root() const;
    Stage* stage();
    bool isOnStage() const;
    // True for this object and every object below it.
    bool isAncestorOf(const DisplayObject* other) const;

    // Local space to the parent's space.
    Matrix transformationMatrix() const;
    // Local space to `targetSpace` (an ancestor, a descendant or any object of the same tree;
    // null: the space the root is placed in, which for the stage is the stage's own).
    Matrix transformationMatrixTo(const DisplayObject* targetSpace) const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;

    // Rectangle around the drawn content in `targetSpace` (null: the space the root sits in).
    virtual Rectangle bounds(const DisplayObject* targetSpace) const;
    // Size of the bounds in the parent's space; setting it scales the object.
    float width() const;
    float height() const;
    virtual void setWidth(float width);
    virtual void setHeight(float height);

    // The object hit by a touch at `localPoint` (this object, a descendant, or null).
    // Invisible and untouchable objects are never hit.
    virtual DisplayObject* hitTest(Point localPoint);

    // Adds this object's quads; `toStage` maps local space to the stage and `alpha` is the
    // product of the alphas down to here.
    virtual void render(Painter& painter, const Matrix& toStage, float alpha);

    DisplayHandle handle() const { return DisplayHandle(m_self); }

    // Touches on this object or a descendant (they bubble up from the touched object).
    Signal<TouchEvent&> signalTouch;
    Signal<> signalAddedToStage;
    Signal<> signalRemovedFromStage;
    // Every frame while on the stage, with the seconds since the previous frame.
    Signal<double> signalEnterFrame;

    // "x", "y", "pivotX", "pivotY", "scaleX", "scaleY", "scale", "rotation", "alpha",
    // "width", "height".
    std::optional<double> tweenProperty(std::string_view name) const override;
    bool setTweenProperty(std::string_view name, double value) override;

protected:
    // The content rectangle in local space, for leaves; containers override bounds instead.
    virtual Rectangle localBounds() const { return {}; }

private:
    friend class DisplayObjectContainer;

    std::shared_ptr<DisplayObject*> m_self;
    DisplayObjectContainer* m_parent = nullptr;  // not owned: the parent owns this object
    float m_x = 0, m_y = 0, m_pivotX = 0, m_pivotY = 0;
    float m_scaleX = 1, m_scaleY = 1, m_rotation = 0, m_alpha = 1;
    bool m_visible = true;
    bool m_touchable = true;
    std::string m_name;
};

}
