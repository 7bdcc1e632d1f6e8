/*
 * Shows a value as drawn text and swaps in the platform's editable field for the time of editing.
 * focus() moves that field from m_nativeOwner into the stage's overlay, and leaveOverlay() brings
 * it back, so an empty m_nativeOwner is the one mark of editing. The raw m_nativeField stays
 * usable in both states, and the value is read from there. Input wraps such a field with a
 * background and a clear button, and listens to its signals to decide when the button shows.
 */
#include "lib/widgets/text/input_text_field.hpp"

#include "lib/widgets/controls/button.hpp"
#include "platform/display/editable_text.hpp"
#include "platform/display/quad.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/text_field.hpp"

namespace lib {

namespace {
constexpr float kNativeFontFactor = 0.825f;
}

InputTextField::InputTextField(std::shared_ptr<platform::FontRegistry> fonts, float width, float height,
                               std::string text, std::string fontName, float fontSize, std::uint32_t fontColor,
                               bool fontBold)
    : m_fontName(fontName), m_fontColor(fontColor), m_fontBold(fontBold), m_touch(this) {
    // The base versions are named on purpose: this class's own setW and setH reach into the child
    // fields, which do not exist yet.
    Container::setW(width);
    Container::setH(height);
    // Placeholder and text are built alike, so they line up exactly; only the opacity differs, 0.6
    // against 1.
    auto makeField = [&](float alpha) {
        auto f =
            std::make_unique<platform::TextField>(fonts, width, height, "", fontName, fontSize, fontColor, fontBold);
        f->setHAlign(platform::HAlign::Left);
        f->setVAlign(platform::VAlign::Top);
        f->setAlpha(alpha);
        return f;
    };
    m_placeHolderField = addChild(makeField(0.6f));
    m_placeHolderField->setVisible(false);
    m_text = addChild(makeField(1));
    m_nativeOwner = std::make_unique<platform::EditableText>(fonts, width, height);
    m_nativeField = m_nativeOwner.get();
    m_nativeField->setFormat(fontName, fontSize, fontColor, fontBold);
    // The drawn copy and the placeholder are brought up to date before signalChange goes out, so a
    // listener finds the widget consistent.
    m_nativeField->signalChange.add([this] {
        m_text->setText(m_nativeField->text());
        updatePlaceHolder();
        signalChange.dispatch();
    });
    m_nativeField->signalFocusOut.add([this] { onFocusOut(); });
    m_touch.down = [this] { focus(); };
    // Taken off the stage while editing: the editable field leaves the overlay with it.
    signalRemovedFromStage.add([this] {
        // While m_nativeOwner holds the field nothing is being edited, and a removal from the
        // stage needs no blur.
        if (!m_nativeOwner) onFocusOut();
    });
    setText(std::move(text));
}

InputTextField::~InputTextField() {
    // During the stage's own teardown the overlay (and the field in it) is already gone.
    if (!m_nativeOwner && stage()) leaveOverlay();
}

const std::string& InputTextField::text() const { return m_nativeField->text(); }

// updatePlaceHolder reads the value back from the editable field, so it has to come after both
// writes.
void InputTextField::setText(std::string text) {
    m_text->setText(text);
    m_nativeField->setText(std::move(text));
    updatePlaceHolder();
}

void InputTextField::setPlaceHolder(std::string text) {
    m_placeHolder = text;
    m_placeHolderField->setText(std::move(text));
    updatePlaceHolder();
}

bool InputTextField::editing() const { return !m_nativeOwner; }

void InputTextField::updatePlaceHolder() { m_placeHolderField->setVisible(!m_placeHolder.empty() && text().empty()); }

// Both corners are mapped to global coordinates, so the overlay field follows the widget's scale
// as well as its position. For a widget 40 high at scale 2 whose top lies at 100, y is 99 and the
// bottom 180: the field becomes 91 high and the font size 0.825 * 81, about 66.8.
void InputTextField::placeNativeField() {
    platform::Point topLeft = localToGlobal({0, 0});
    platform::Point bottomRight = localToGlobal({w(), h()});
    float x = topLeft.x, y = topLeft.y - 1;
    m_nativeField->setPosition(x, y);
    m_nativeField->setSize(bottomRight.x - x, bottomRight.y - y + 10);
    m_nativeField->setFormat(m_fontName, kNativeFontFactor * (bottomRight.y - y), m_fontColor, m_fontBold);
}

void InputTextField::focus() {
    platform::Stage* s = stage();
    updatePlaceHolder();
    placeNativeField();
    // An empty selection at the end of the text puts the caret behind the last character.
    m_nativeField->setSelection(m_nativeField->length(), m_nativeField->length());
    // A second focus() while editing skips this block, so the field is not moved twice and no
    // second resize handler is connected.
    if (m_nativeOwner && s) {
        s->overlay().addChild(std::move(m_nativeOwner));
        // The stage is kept by handle because leaveOverlay also runs after this widget has left
        // the stage, when stage() can no longer lead to it.
        m_resizeStage = s->handle();
        m_resizeConnection = s->signalResize.add([this] { placeNativeField(); });
    }
    if (s) s->setFocus(m_nativeField);
    m_text->setVisible(false);
    signalFocus.dispatch();
}

// When the field holds the focus, dropping the focus is enough and the early return keeps
// signalBlur from being sent a second time. Otherwise the same clean-up is called directly.
void InputTextField::blur() {
    if (platform::Stage* s = stage(); s && s->focus() == m_nativeField) {
        s->setFocus(nullptr);  // tells the field, which comes back through onFocusOut
        return;
    }
    onFocusOut();
}

void InputTextField::onFocusOut() {
    updatePlaceHolder();
    m_text->setVisible(true);
    leaveOverlay();
    signalBlur.dispatch();
}

void InputTextField::leaveOverlay() {
    if (m_nativeOwner) return;
    // The handle yields null once the stage is gone, and then there is no connection left to
    // remove.
    if (auto* s = static_cast<platform::Stage*>(m_resizeStage.get())) {
        s->signalResize.remove(m_resizeConnection);
        if (s->focus() == m_nativeField) s->setFocus(nullptr);
    }
    m_resizeStage = {};
    std::unique_ptr<platform::DisplayObject> field = m_nativeField->removeFromParent();
    m_nativeOwner.reset(static_cast<platform::EditableText*>(field.release()));
}

// The width is read back through w() after the base has taken it, so the children follow what the
// container reports.
void InputTextField::setW(float value) {
    Container::setW(value);
    m_placeHolderField->setWidth(w());
    m_text->setWidth(w());
    m_nativeField->setWidth(w());
}

void InputTextField::setH(float value) {
    Container::setH(value);
    m_placeHolderField->setHeight(h());
    m_text->setHeight(h());
}

// ---- Input ----
Input::Input(std::shared_ptr<platform::FontRegistry> fonts, float width, float height, std::string fontName,
             float fontSize, std::uint32_t fontColor, bool fontBold,
             std::unique_ptr<platform::DisplayObject> backgroundDisplay, std::unique_ptr<Button> cancelButton) {
    Container::setW(width);
    Container::setH(height);
    if (!backgroundDisplay) backgroundDisplay = std::make_unique<platform::Quad>(width, height, 0x777777);
    m_background = addChild(std::move(backgroundDisplay));
    // A background passed in by the caller may have any size, so it is fitted to the box just like
    // the default one.
    m_background->setWidth(width);
    m_background->setHeight(height);
    m_input =
        addChild(std::make_unique<InputTextField>(fonts, width, height, "", fontName, fontSize, fontColor, fontBold));
    m_input->signalFocus.add([this] { updateCancelButton(); });
    m_input->signalChange.add([this] { updateCancelButton(); });
    if (!cancelButton) cancelButton = createCancelButton(height);
    m_cancel = addChild(std::move(cancelButton));
    m_cancel->setW(height);
    m_cancel->setH(height);
    // The position depends on the button's width, so the size is set first: in a box 300 by 40, a
    // button that takes the 40 given sits at x 260.
    m_cancel->setX(width - m_cancel->w());
    m_cancel->setVisible(false);
    m_cancel->click = [this] { clear(); };
}

std::unique_ptr<Button> Input::createCancelButton(float size) {
    auto button = std::make_unique<Button>();
    auto cross = std::make_unique<platform::Quad>(1, 1, 0xFF0000);
    // The quad is one unit square, so scaling it by size gives a square with sides of that length.
    cross->setScale(size);
    button->addIcon(std::move(cross));
    return button;
}

const std::string& Input::text() const { return m_input->text(); }

void Input::setText(std::string text) {
    m_input->setText(std::move(text));
    updateCancelButton();
}

const std::string& Input::placeHolder() const { return m_input->placeHolder(); }
void Input::setPlaceHolder(std::string text) { m_input->setPlaceHolder(std::move(text)); }

// The text is emptied before the focus is taken and the signals go out, so handlers of
// signalChange and signalClear already see an empty, focused input.
void Input::clear() {
    setText(InputTextField::EMPTY);
    m_input->focus();
    m_input->signalChange.dispatch();
    signalClear.dispatch();
}

void Input::updateCancelButton() { m_cancel->setVisible(!m_input->text().empty()); }

void Input::setW(float value) {
    Container::setW(value);
    m_background->setWidth(w());
    m_input->setW(w());
    // Moving the button again keeps its right edge on the right edge of the box.
    m_cancel->setX(w() - m_cancel->w());
}

void Input::setH(float value) {
    Container::setH(value);
    m_background->setHeight(h());
    m_input->setH(h());
    m_cancel->setH(h());
}

}
