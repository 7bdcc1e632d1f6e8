/*
 * Keeps one line of text as UTF-8 and edits it as decoded characters, so an index never falls
 * inside a multi-byte sequence. Edits decode the string, change it at the selection, encode it
 * back and hand it to a child text field for drawing. Each change of text, format, size, selection
 * or focus ends by placing the caret again, since its position is measured from the current text
 * and font. The selection keeps begin <= end <= length, which the edits rely on.
 */
#include "platform/display/editable_text.hpp"

#include "platform/display/detail/utf8.hpp"
#include "platform/display/font_registry.hpp"
#include "platform/display/quad.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/text_field.hpp"

namespace platform {

EditableText::EditableText(std::shared_ptr<FontRegistry> fonts, float width, float height)
    : m_width(width), m_height(height) {
    // Neither child is touchable: hitTest answers for the whole box with this object. The caret
    // stays hidden until focusChanged reports the focus.
    m_field = addChild(std::make_unique<TextField>(std::move(fonts), width, height));
    m_field->setHAlign(HAlign::Left);
    m_field->setVAlign(VAlign::Top);
    m_field->setWordWrap(false);
    m_field->setTouchable(false);
    m_caret = addChild(std::make_unique<Quad>(1, height, 0));
    m_caret->setVisible(false);
    m_caret->setTouchable(false);
}

std::size_t EditableText::length() const { return detail::decodeUtf8(m_text).size(); }

void EditableText::setText(std::string text) {
    m_text = std::move(text);
    m_field->setText(m_text);
    // An old selection could lie past the end of the new text, so it is reset before placeCaret
    // reads it.
    m_selectionBegin = m_selectionEnd = length();
    placeCaret();
}

void EditableText::setFormat(std::string fontName, float size, std::uint32_t color, bool bold) {
    m_field->setFontName(std::move(fontName));
    m_field->setFontSize(size);
    m_field->setColor(color);
    m_field->setBold(bold);
    m_caret->setColor(color);
    placeCaret();
}

float EditableText::fontSize() const { return m_field->fontSize(); }

void EditableText::setSize(float width, float height) {
    m_width = std::max(0.0f, width);
    m_height = std::max(0.0f, height);
    m_field->setWidth(m_width);
    m_field->setHeight(m_height);
    placeCaret();
}

void EditableText::setWidth(float width) { setSize(width, m_height); }
void EditableText::setHeight(float height) { setSize(m_width, height); }

void EditableText::setSelection(std::size_t begin, std::size_t end) {
    std::size_t n = length();
    // Begin is clamped first because it is the lower limit for end: with 5 characters, (4, 2)
    // becomes the empty selection (4, 4) and (3, 9) becomes (3, 5).
    m_selectionBegin = std::min(begin, n);
    m_selectionEnd = std::clamp(end, m_selectionBegin, n);
    placeCaret();
}

Rectangle EditableText::bounds(const DisplayObject* targetSpace) const {
    // Built from the set size alone, so text wider than the field does not widen its bounds.
    return transformationMatrixTo(targetSpace).transformBounds(localBounds());
}

DisplayObject* EditableText::hitTest(Point localPoint) {
    if (!visible() || !touchable()) return nullptr;
    return localBounds().contains(localPoint) ? this : nullptr;
}

void EditableText::insertText(std::string_view utf8) {
    std::u32string chars = detail::decodeUtf8(m_text);
    std::u32string added = detail::decodeUtf8(utf8);
    std::erase_if(added, [](char32_t c) { return c < 0x20 || c == 0x7F; });  // one line: no controls
    // Input of nothing but control characters leaves the text and a selected range as they were,
    // without a signal.
    if (added.empty()) return;
    chars.replace(m_selectionBegin, m_selectionEnd - m_selectionBegin, added);
    // Both ends collapse behind the inserted characters: replacing 1 to 3 of "abcd" with "xy"
    // gives "axyd" and a caret at 3. The signal comes last, so its listeners see the finished text
    // and selection.
    m_selectionBegin = m_selectionEnd = m_selectionBegin + added.size();
    m_text = detail::encodeUtf8(chars);
    m_field->setText(m_text);
    placeCaret();
    signalChange.dispatch();
}

void EditableText::editKey(EditKey key) {
    std::u32string chars = detail::decodeUtf8(m_text);
    std::size_t caret = m_selectionEnd;
    switch (key) {
        case EditKey::Backspace: {
            std::size_t from = m_selectionBegin, to = m_selectionEnd;
            // Without a selection the range grows one character to the left: in "abc" with the
            // caret at 2, 1 to 2 is erased and the caret lands at 1. At the start there is nothing
            // to erase, so no signal is sent.
            if (from == to) {
                if (from == 0) return;
                --from;
            }
            chars.erase(from, to - from);
            m_selectionBegin = m_selectionEnd = from;
            m_text = detail::encodeUtf8(chars);
            m_field->setText(m_text);
            placeCaret();
            signalChange.dispatch();
            return;
        }
        case EditKey::Left:
            // A selected range collapses to its left edge instead of moving one further; a caret
            // at 0 stays there, which also keeps the unsigned index from wrapping.
            caret = m_selectionBegin == m_selectionEnd && caret > 0 ? caret - 1 : m_selectionBegin;
            break;
        case EditKey::Right:
            caret = std::min(chars.size(), m_selectionBegin == m_selectionEnd ? caret + 1 : caret);
            break;
        case EditKey::Home: caret = 0; break;
        case EditKey::End: caret = chars.size(); break;
        case EditKey::Enter: return;  // the stage ends the editing
    }
    setSelection(caret, caret);
}

void EditableText::focusChanged(bool focused) {
    // A repeated report is dropped, so listeners get one signal per real change. The flag is set
    // before the dispatch, so hasFocus() already gives the new state.
    if (focused == m_focused) return;
    m_focused = focused;
    placeCaret();
    if (focused) signalFocusIn.dispatch();
    else signalFocusOut.dispatch();
}

void EditableText::placeCaret() {
    m_caret->setVisible(m_focused);
    Font* font = m_field->fonts()->resolve(m_field->fontName());
    float x = 0;
    if (font) {
        std::u32string chars = detail::decodeUtf8(m_text);
        TextLayoutRequest request;
        request.size = m_field->fontSize();
        request.bold = m_field->bold();
        request.autoSize = AutoSize::Horizontal;
        request.wordWrap = false;
        request.hAlign = HAlign::Left;
        request.vAlign = VAlign::Top;
        std::u32string prefix = chars.substr(0, std::min(m_selectionEnd, chars.size()));
        // The caret's x is the laid-out width of the text before the selection's end, using the
        // field's size and weight without wrapping.
        x = layoutText(*font, detail::encodeUtf8(prefix), request).width;
        // The font gives its line height at its base size, which is scaled to the requested one: a
        // base of 32 with a line height of 40 gives 20 at size 16. A size of zero or less skips
        // the division and uses 1.
        float lineHeight = font->lineHeight(font->baseSize(request.size), request.bold) *
                           (request.size > 0 ? request.size / font->baseSize(request.size) : 1);
        m_caret->setQuadSize(std::max(1.0f, request.size / 16), std::min(m_height, lineHeight));
    }
    // Text wider than the field would push the caret out of view, so it stops one point before the
    // right edge. Without a font it sits at 0 and keeps its last size.
    m_caret->setPosition(std::min(x, std::max(0.0f, m_width - 1)), 0);
}

}
