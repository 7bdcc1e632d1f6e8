#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/display_object.hpp"

namespace platform {

// A display object that owns children, drawn in order (the last on top) and hit-tested from
// the top down. An optional clip rectangle (in the container's own space) limits what of the
// children is drawn, with a scissor, and what can be touched.
// Children joining or leaving a container that is on the stage hear signalAddedToStage or
// signalRemovedFromStage, each of their descendants too.
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    template <class T>
    T* addChild(std::unique_ptr<T> child) {
        return addChildAt(std::move(child), m_children.size());
    }
    // `index` past the end appends.
    template <class T>
    T* addChildAt(std::unique_ptr<T> child, std::size_t index) {
        T* raw = child.get();
        insert(std::unique_ptr<DisplayObject>(std::move(child)), index);
        return raw;
    }
    // Hands the child back to the caller (drop it to destroy it); null when not a child.
    std::unique_ptr<DisplayObject> removeChild(DisplayObject* child);
    std::unique_ptr<DisplayObject> removeChildAt(std::size_t index);
    // Removes and destroys every child.
    void removeChildren();

    std::size_t numChildren() const { return m_children.size(); }
    DisplayObject* childAt(std::size_t index) const;
    DisplayObject* childByName(std::string_view name) const;
    std::optional<std::size_t> childIndex(const DisplayObject* child) const;
    bool contains(const DisplayObject* child) const { return isAncestorOf(child); }
    // Moves a child to `index` (clamped to the last place); false when not a child.
    bool setChildIndex(DisplayObject* child, std::size_t index);
    bool swapChildren(DisplayObject* a, DisplayObject* b);
    bool swapChildrenAt(std::size_t a, std::size_t b);

    const std::optional<Rectangle>& clipRect() const { return m_clipRect; }
    void setClipRect(std::optional<Rectangle> rect) { m_clipRect = rect; }

    // The union of the children's bounds, cut by the clip rectangle; an empty container
    // reports its origin with no size.
    Rectangle bounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point localPoint) override;
    void render(Painter& painter, const Matrix& toStage, float alpha) override;

protected:
    // Lets Stage parent its overlay without listing it among the children.
    static void adopt(DisplayObject& child, DisplayObjectContainer* parent) { child.m_parent = parent; }
    // Tells `object` and all below it that they joined (true) or left (false) the stage.
    static void broadcastStage(DisplayObject& object, bool added);

private:
    void insert(std::unique_ptr<DisplayObject> child, std::size_t index);

    std::vector<std::unique_ptr<DisplayObject>> m_children;
    std::optional<Rectangle> m_clipRect;
};

}
