/*
 * Keeps a logical size beside the measured one, applies setup records key by key through the
 * virtual setProperty, and drops the record and the children on dispose.
 */
#include "lib/widgets/containers/container.hpp"

#include "lib/widgets/layouts/layout.hpp"

namespace lib {

Container::Container() = default;
Container::~Container() = default;

void Container::setup(const Json& data) {
    m_data = data;
    // A record that is not an object is kept in data() but assigns nothing.
    if (!data.is_object()) return;
    for (const auto& [key, value] : data.items()) setProperty(key, value);
}

void Container::cleanup() { m_data.reset(); }

void Container::resize(float width, float height) {
    setW(width);
    setH(height);
}

float Container::w() const { return m_w >= 0 ? m_w : width(); }
// Any negative width is stored as −1, which returns w() to the measured width; 0 counts as set.
void Container::setW(float value) { m_w = value < 0 ? -1 : value; }
float Container::h() const { return m_h >= 0 ? m_h : height(); }
void Container::setH(float value) { m_h = value < 0 ? -1 : value; }

void Container::centerPivot() {
    // A width of 101 gives a pivot of 50.
    setPivotX(static_cast<float>(halfDown(w())));
    setPivotY(static_cast<float>(halfDown(h())));
}

void Container::dispose() {
    cleanup();
    removeChildren();
}

void Container::setLayout(std::unique_ptr<Layout> layout) { m_layout = std::move(layout); }

bool Container::setProperty(const std::string& key, const Json& value) {
    if (value.is_number()) {
        float v = value.get<float>();
        if (key == "w") return setW(v), true;
        if (key == "h") return setH(v), true;
        if (key == "x") return setX(v), true;
        if (key == "y") return setY(v), true;
        if (key == "alpha") return setAlpha(v), true;
    }
    if (key == "visible" && value.is_boolean()) return setVisible(value.get<bool>()), true;
    // Also reached by a known key with the wrong type, such as a string "alpha".
    return false;
}

}
