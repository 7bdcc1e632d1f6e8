#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lib/utils/json.hpp"
#include "platform/display/display_object_container.hpp"

namespace lib {

class Layout;

// A position worked out as a half drops the fraction: the value is cut to a whole number and
// shifted right by one, as a 32-bit integer (so −31 halves to −16).
inline std::int32_t halfDown(float value) { return static_cast<std::int32_t>(value) >> 1; }
inline std::int32_t whole(float value) { return static_cast<std::int32_t>(value); }

// The base of every widget, screen and dialog: a display container with a logical size
// (w, h; −1 = unset, then the measured size is reported), a set-up record given each time it
// is shown, a release step (cleanup, which dispose runs again) and an optional layout that it
// never runs by itself. Subclasses lay out their parts in their overrides of setW, setH and
// resize, calling the base first.
class Container : public platform::DisplayObjectContainer {
public:
    Container();
    ~Container() override;

    // Stores the record, then hands each key to setProperty (keys that name nothing on the
    // widget stay only in data()).
    virtual void setup(const Json& data);
    // Drops what setup attached; may run twice (before a reuse and from dispose).
    virtual void cleanup();
    // The record of the last setup; nullopt before the first and after cleanup.
    const std::optional<Json>& data() const { return m_data; }

    virtual void resize(float width, float height);
    virtual float w() const;
    virtual void setW(float value);
    virtual float h() const;
    virtual void setH(float value);
    void centerPivot();

    // cleanup(), then the children are released. The object itself goes with its owner.
    virtual void dispose();

    Layout* layout() const { return m_layout.get(); }
    void setLayout(std::unique_ptr<Layout> layout);

protected:
    // A key of a setup record that names a public property of the widget: assign it and
    // return true. The base knows "w", "h", "x", "y", "alpha" and "visible".
    virtual bool setProperty(const std::string& key, const Json& value);

private:
    float m_w = -1;
    float m_h = -1;
    std::optional<Json> m_data;
    std::unique_ptr<Layout> m_layout;
};

}
