#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/display_object_container.hpp"

namespace platform {

class FontRegistry;
class Quad;
class TextField;
enum class EditKey;

// The platform's editable one-line text field: drawn in the stage's overlay over the GPU
// image, edited through the stage's keyboard focus (SDL text input, Backspace, arrows, Enter
// to finish). The toolkit's text input places it over its own text while editing. Positions
// and the selection count characters (code points).
class EditableText final : public DisplayObjectContainer {
public:
    EditableText(std::shared_ptr<FontRegistry> fonts, float width, float height);

    const std::string& text() const { return m_text; }
    // Replaces the text without signalChange (a change by code, not by the player); the
    // caret moves to the end.
    void setText(std::string text);
    void setFormat(std::string fontName, float size, std::uint32_t color, bool bold);
    float fontSize() const;
    void setSize(float width, float height);
    void setWidth(float width) override;
    void setHeight(float height) override;

    std::size_t length() const;
    std::size_t selectionBegin() const { return m_selectionBegin; }
    std::size_t selectionEnd() const { return m_selectionEnd; }
    void setSelection(std::size_t begin, std::size_t end);

    bool hasFocus() const { return m_focused; }
    TextField& field() { return *m_field; }

    Signal<> signalChange;  // the player changed the text
    Signal<> signalFocusIn;
    Signal<> signalFocusOut;  // the field lost the keyboard focus

    // Called by the stage.
    void insertText(std::string_view utf8);
    void editKey(EditKey key);
    void focusChanged(bool focused);

protected:
    Rectangle localBounds() const override { return {0, 0, m_width, m_height}; }
    Rectangle bounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point localPoint) override;

private:
    void placeCaret();

    std::string m_text;
    float m_width;
    float m_height;
    std::size_t m_selectionBegin = 0;
    std::size_t m_selectionEnd = 0;
    bool m_focused = false;
    TextField* m_field;  // children, owned by this container
    Quad* m_caret;
};

}
