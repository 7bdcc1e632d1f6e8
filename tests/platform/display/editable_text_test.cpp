/*
 * Drives an editable field through its stage, as a user would with keys, text and touches, and
 * checks the text, the selection and the order of its signals. The stage passes text and keys to
 * whichever object has the focus, so a test sets the focus before it types.
 */
#include "platform/display/editable_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/display_fixtures.hpp"
#include "platform/display/quad.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/text_field.hpp"

using namespace platform;

namespace {

// A field at (100, 100), 200 x 40 in size, in the stage's overlay, with its signals logged in
// order. The listeners capture this, so the object must stay where it was built.
struct Editing {
    Stage stage{400, 300, testing_support::testFonts()};
    EditableText* field;
    std::vector<std::string> heard;
    Editing() {
        field = stage.overlay().addChild(std::make_unique<EditableText>(stage.sharedFonts(), 200, 40));
        field->setPosition(100, 100);
        field->setFormat("Arial", 24, 0x000000, true);
        field->signalChange.add([this] { heard.push_back("change:" + field->text()); });
        field->signalFocusIn.add([this] { heard.push_back("in"); });
        field->signalFocusOut.add([this] { heard.push_back("out"); });
    }
};

}

TEST(EditableText, TypingWithTheFocusEditsAtTheCaret) {
    Editing e;
    e.stage.textInput("ignored");  // no focus yet
    e.stage.setFocus(e.field);
    // Setting the text from code signals no change and leaves the caret at the end, so typing goes
    // on after "Jo".
    e.field->setText("Jo");
    e.stage.textInput("ão");
    e.stage.keyDown(EditKey::Backspace);
    e.stage.keyDown(EditKey::Home);
    e.stage.textInput("S");
    EXPECT_EQ(e.field->text(), "SJoã");
    EXPECT_EQ(e.heard, (std::vector<std::string>{"in", "change:João", "change:Joã", "change:SJoã"}));
    // Home put the caret at 0, and the typed S moved it on to 1.
    EXPECT_EQ(e.field->selectionEnd(), 1u);
}

TEST(EditableText, SelectionIsReplacedByTypedText) {
    Editing e;
    e.stage.setFocus(e.field);
    e.field->setText("abcdef");
    // The end is exclusive: 1 to 4 covers "bcd", which the X replaces. The text is then 4 long, so
    // 10 and 20 are both cut to 4.
    e.field->setSelection(1, 4);
    e.stage.textInput("X");
    EXPECT_EQ(e.field->text(), "aXef");
    e.field->setSelection(10, 20);  // clamped to the end
    EXPECT_EQ(e.field->selectionBegin(), 4u);
}

TEST(EditableText, EnterOrAPressElsewhereEndsTheEditing) {
    Editing e;
    e.stage.setFocus(e.field);
    e.stage.keyDown(EditKey::Enter);
    EXPECT_EQ(e.stage.focus(), nullptr);
    e.stage.setFocus(e.field);
    e.stage.touchBegan(0, {150, 120});  // on the field: it keeps the focus
    e.stage.touchEnded(0, {150, 120});
    EXPECT_EQ(e.stage.focus(), e.field);
    e.stage.touchBegan(0, {10, 10});
    EXPECT_EQ(e.stage.focus(), nullptr);
    EXPECT_EQ(e.heard, (std::vector<std::string>{"in", "out", "in", "out"}));
}

TEST(EditableText, OverlayIsTouchedBeforeTheChildren) {
    Editing e;
    auto* below = e.stage.addChild(std::make_unique<Quad>(400, 300));
    // The quad covers the whole stage, field included, and still loses to the overlay; it is hit
    // where the field is not.
    EXPECT_EQ(e.stage.hitTest({150, 120}), e.field);
    EXPECT_EQ(e.stage.hitTest({10, 10}), below);
}

TEST(EditableText, ControlCharactersAreNotTyped) {
    Editing e;
    e.stage.setFocus(e.field);
    e.stage.textInput("a\nb\t");
    // The newline and tab are dropped one by one, and the letters around them are kept.
    EXPECT_EQ(e.field->text(), "ab");
}

TEST(EditableText, DestroyedWhileFocusedLeavesNoFocus) {
    Editing e;
    e.stage.setFocus(e.field);
    // The ignored result destroys the field, so the stage must let go of its focus by itself.
    e.stage.overlay().removeChild(e.field);
    EXPECT_EQ(e.stage.focus(), nullptr);
    e.stage.textInput("x");  // nothing to type into, no crash
}
