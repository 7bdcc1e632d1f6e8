#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "lib/widgets/containers/container.hpp"
#include "lib/widgets/touch_listener.hpp"
#include "platform/signals/signal.hpp"

namespace platform {
class EditableText;
class FontRegistry;
class TextField;
}

namespace lib {

// A text input in two worlds: it shows its text as a GPU text field until touched; then it
// puts the platform's editable field in the stage's overlay exactly over itself, gives it the
// keyboard focus and hides its own text. Every change is copied back at once; when the
// editable field loses the focus it leaves the overlay and the GPU text shows again. The value
// always lives in the editable field, which this widget owns while it is off the overlay.
class InputTextField : public Container {
public:
    static constexpr const char* EMPTY = "";

    InputTextField(std::shared_ptr<platform::FontRegistry> fonts, float width, float height, std::string text = "",
                   std::string fontName = "Arial", float fontSize = 24, std::uint32_t fontColor = 0,
                   bool fontBold = true);
    ~InputTextField() override;

    const std::string& text() const;
    void setText(std::string text);
    const std::string& placeHolder() const { return m_placeHolder; }
    void setPlaceHolder(std::string text);
    platform::EditableText& textFieldStage() { return *m_nativeField; }
    platform::TextField& gpuText() { return *m_text; }
    platform::TextField& placeHolderField() { return *m_placeHolderField; }
    bool editing() const;

    void focus();
    void blur();
    void setW(float value) override;
    void setH(float value) override;

    platform::Signal<> signalFocus, signalBlur, signalChange;

private:
    void updatePlaceHolder();
    void placeNativeField();
    void onFocusOut();
    void leaveOverlay();

    std::string m_fontName;
    std::uint32_t m_fontColor;
    bool m_fontBold;
    std::string m_placeHolder;
    platform::TextField* m_placeHolderField;  // children
    platform::TextField* m_text;
    platform::EditableText* m_nativeField;  // owned by m_nativeOwner, or by the overlay while editing
    std::unique_ptr<platform::EditableText> m_nativeOwner;
    platform::SignalConnection m_resizeConnection = 0;
    platform::DisplayHandle m_resizeStage;
    TouchListener m_touch;
};

class Button;

// The input box of the themes: a background, an InputTextField and a clear button at the
// right end that shows while the input holds text.
class Input : public Container {
public:
    Input(std::shared_ptr<platform::FontRegistry> fonts, float width, float height, std::string fontName = "Arial",
          float fontSize = 24, std::uint32_t fontColor = 0, bool fontBold = true,
          std::unique_ptr<platform::DisplayObject> backgroundDisplay = nullptr,
          std::unique_ptr<Button> cancelButton = nullptr);

    const std::string& text() const;
    void setText(std::string text);
    const std::string& placeHolder() const;
    void setPlaceHolder(std::string text);
    void clear();

    platform::Signal<>& signalFocus() { return m_input->signalFocus; }
    platform::Signal<>& signalBlur() { return m_input->signalBlur; }
    platform::Signal<>& signalChange() { return m_input->signalChange; }
    platform::Signal<> signalClear;

    platform::DisplayObject& background() { return *m_background; }
    InputTextField& inputText() { return *m_input; }
    Button& cancel() { return *m_cancel; }

    void setW(float value) override;
    void setH(float value) override;

protected:
    void updateCancelButton();
    virtual std::unique_ptr<Button> createCancelButton(float size);

private:
    platform::DisplayObject* m_background;  // children
    InputTextField* m_input;
    Button* m_cancel;
};

}
