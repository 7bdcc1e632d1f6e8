#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {
class DisplayObject;
}

namespace lib {

class Container;

// Places a container's children; the base places nothing. It runs only when its owner
// calls update() after changing the children, their sizes or their visibility. With `auto`
// on it places the target's display children in drawing order, else the children add()ed.
// The target owns the layout (Container::setLayout); children are not owned.
class Layout {
public:
    explicit Layout(Container& target) : m_target(target) {}
    virtual ~Layout() = default;

    bool autoChildren = true;  // the `auto` switch

    void add(platform::DisplayObject* child);
    void remove(platform::DisplayObject* child);
    std::size_t getTotalChildren() const;
    platform::DisplayObject* getChildAt(std::size_t index) const;

    // The base only takes the children's size when `resize` is set (w, then h).
    virtual void update(bool resize = false);
    virtual float childrenWidth() const { return 0; }
    virtual float childrenHeight() const { return 0; }

    Container& target() const { return m_target; }

protected:
    // A Container's logical size, any other object's drawn size.
    static float getWidth(const platform::DisplayObject& o);
    static float getHeight(const platform::DisplayObject& o);

private:
    Container& m_target;                               // not owned: the target owns this layout
    std::vector<platform::DisplayObject*> m_children;  // not owned
};

// "left", "center", "right" / "top", "center", "bottom"; anything else acts as the first.
enum class LayoutAlign { Start, Center, End };
LayoutAlign layoutAlign(std::string_view text);

}
