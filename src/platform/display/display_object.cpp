/*
 * Implements what every node of the display list shares: its place in the tree, its transform, its
 * measured size and access to its properties by name. Coordinates are converted by multiplying
 * matrices up the parent chain, and bounds, width, height and the point conversions all rest on
 * that walk. Nothing is cached, so a changed position, scale or parent counts from the next call
 * on.
 */
#include "platform/display/display_object.hpp"

#include <cmath>

#include "platform/display/display_object_container.hpp"
#include "platform/display/stage.hpp"

namespace platform {

DisplayObject::DisplayObject() : m_self(std::make_shared<DisplayObject*>(this)) {}

// Handles share this box, so clearing it turns them all null at once. It runs after the
// destructors of derived classes, during which handles still give the pointer.
DisplayObject::~DisplayObject() { *m_self = nullptr; }

// Also null when the parent does not list this object among its children, as with one attached
// through adopt.
std::unique_ptr<DisplayObject> DisplayObject::removeFromParent() {
    return m_parent ? m_parent->removeChild(this) : nullptr;
}

DisplayObject* DisplayObject::root() {
    DisplayObject* node = this;
    while (node->m_parent) node = node->m_parent;
    return node;
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* node = this;
    while (node->m_parent) node = node->m_parent;
    return node;
}

Stage* DisplayObject::stage() { return dynamic_cast<Stage*>(root()); }

bool DisplayObject::isOnStage() const { return dynamic_cast<const Stage*>(root()) != nullptr; }

bool DisplayObject::isAncestorOf(const DisplayObject* other) const {
    for (const DisplayObject* node = other; node; node = node->m_parent) {
        if (node == this) return true;
    }
    return false;
}

Matrix DisplayObject::transformationMatrix() const {
    // Pivot first, then scale, then rotation, then position.
    float cosR = 1, sinR = 0;
    if (m_rotation != 0) {
        cosR = std::cos(m_rotation);
        sinR = std::sin(m_rotation);
    }
    Matrix m{m_scaleX * cosR, m_scaleX * sinR, -m_scaleY * sinR, m_scaleY * cosR, 0, 0};
    // With no translation set yet, this tells where scale and rotation carry the pivot;
    // subtracting it makes the pivot land on the position. With pivot x 10, scale 2 and x 100, the
    // pivot goes to 20, tx becomes 80, and local 10 maps to 20 + 80 = 100.
    Point pivot = m.transform({m_pivotX, m_pivotY});
    m.tx = m_x - pivot.x;
    m.ty = m_y - pivot.y;
    return m;
}

Matrix DisplayObject::transformationMatrixTo(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return {};
    if (targetSpace == m_parent && m_parent) return transformationMatrix();
    // Both sides go up to the space above the root (the root's own transform included), so a
    // parentless object measured in "null" space shows its scale, as its width does.
    Matrix toRoot;
    for (const DisplayObject* node = this; node; node = node->m_parent) {
        // The parent's matrix goes on the left, since the point passes through the child's
        // transform first.
        toRoot = node->transformationMatrix() * toRoot;
    }
    if (!targetSpace) return toRoot;
    Matrix targetToRoot;
    for (const DisplayObject* node = targetSpace; node; node = node->m_parent) {
        targetToRoot = node->transformationMatrix() * targetToRoot;
    }
    auto rootToTarget = targetToRoot.inverted();
    // A target with a zero scale somewhere above it has no inverse; everything then collapses to a
    // point at the origin.
    if (!rootToTarget) return Matrix{0, 0, 0, 0, 0, 0};
    return *rootToTarget * toRoot;
}

Point DisplayObject::localToGlobal(Point p) const { return transformationMatrixTo(nullptr).transform(p); }

Point DisplayObject::globalToLocal(Point p) const {
    auto inverse = transformationMatrixTo(nullptr).inverted();
    // NaN marks that no local point exists, which a caller could not tell from a real result such
    // as 0, 0.
    if (!inverse) return {NAN, NAN};
    return inverse->transform(p);
}

Rectangle DisplayObject::bounds(const DisplayObject* targetSpace) const {
    return transformationMatrixTo(targetSpace).transformBounds(localBounds());
}

float DisplayObject::width() const { return bounds(m_parent).width; }
float DisplayObject::height() const { return bounds(m_parent).height; }

void DisplayObject::setWidth(float width) {
    // Measure at scale 1 on this axis, so the new scale does not depend on the old one.
    float keep = m_scaleX;
    m_scaleX = 1;
    float actual = this->width();
    // If the object measures 50 at scale 1, a width of 100 gives scale 2. Content without width
    // cannot be stretched, so the old scale is put back.
    m_scaleX = actual != 0 ? width / actual : keep;
}

void DisplayObject::setHeight(float height) {
    float keep = m_scaleY;
    m_scaleY = 1;
    float actual = this->height();
    m_scaleY = actual != 0 ? height / actual : keep;
}

DisplayObject* DisplayObject::hitTest(Point localPoint) {
    if (!m_visible || !m_touchable) return nullptr;
    return localBounds().contains(localPoint) ? this : nullptr;
}

void DisplayObject::render(Painter& /*painter*/, const Matrix& /*toStage*/, float /*alpha*/) {}

std::optional<double> DisplayObject::tweenProperty(std::string_view name) const {
    if (name == "x") return m_x;
    if (name == "y") return m_y;
    if (name == "pivotX") return m_pivotX;
    if (name == "pivotY") return m_pivotY;
    // The uniform scale reads the x axis only, though setting it writes both.
    if (name == "scaleX" || name == "scale") return m_scaleX;
    if (name == "scaleY") return m_scaleY;
    if (name == "rotation") return m_rotation;
    if (name == "alpha") return m_alpha;
    if (name == "width") return width();
    if (name == "height") return height();
    return std::nullopt;
}

// Width and height go through the virtual setters, so overrides apply, and alpha is clamped. An
// unknown name changes nothing and returns false.
bool DisplayObject::setTweenProperty(std::string_view name, double value) {
    auto v = static_cast<float>(value);
    if (name == "x") m_x = v;
    else if (name == "y") m_y = v;
    else if (name == "pivotX") m_pivotX = v;
    else if (name == "pivotY") m_pivotY = v;
    else if (name == "scaleX") m_scaleX = v;
    else if (name == "scaleY") m_scaleY = v;
    else if (name == "scale") setScale(v);
    else if (name == "rotation") m_rotation = v;
    else if (name == "alpha") setAlpha(v);
    else if (name == "width") setWidth(v);
    else if (name == "height") setHeight(v);
    else return false;
    return true;
}

}
