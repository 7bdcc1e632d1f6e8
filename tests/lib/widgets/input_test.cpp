/*
 * Drives text inputs, buttons and the click dispatcher through a test stage with touches, taps,
 * hovering and typed text. While a text field is edited, a native editor in the stage's overlay
 * takes the place of the drawn text; losing focus or leaving the stage removes it again. Secure
 * clicks move a button's callback from its own touch handling to a dispatcher kept per stage,
 * which exists once a button has registered. The stage owns the widgets, so the raw pointers here
 * last until removeChild hands the owner back.
 */
#include <gtest/gtest.h>

#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/sync_click_listener.hpp"
#include "lib/widgets/text/input_text_field.hpp"
#include "lib/widgets/widget_fixtures.hpp"
#include "platform/display/editable_text.hpp"
#include "platform/display/text_field.hpp"

using namespace lib;

TEST(Input, ClearButtonFollowsTheText) {
    testing_support::WidgetWorld w;
    auto* input = w.stage.addChild(std::make_unique<Input>(w.fonts, 300, 40));
    EXPECT_EQ(input->text(), "");
    EXPECT_FALSE(input->cancel().visible());
    input->setText("Zelmo");
    EXPECT_TRUE(input->cancel().visible());
    std::vector<std::string> order;
    input->signalChange().add([&] { order.push_back("change"); });
    input->signalClear.add([&] { order.push_back("clear"); });
    // Clearing also starts editing, so the user can type at once. Handlers of the change signal
    // run before those of the clear signal and already find the text empty.
    input->clear();
    EXPECT_EQ(input->text(), "");
    EXPECT_FALSE(input->cancel().visible());
    EXPECT_TRUE(input->inputText().editing());
    EXPECT_EQ(order, (std::vector<std::string>{"change", "clear"}));
    // The cancel button stays at the right end: 200 - 160 leaves 40, the height of the input.
    input->setW(200);
    EXPECT_EQ(input->cancel().x(), 160);
    input->setH(50);
    EXPECT_EQ(input->cancel().h(), 50);
}

TEST(InputTextField, TouchEditsInTheOverlayAndBlurShowsTheText) {
    testing_support::WidgetWorld w;
    auto* field = w.stage.addChild(std::make_unique<InputTextField>(w.fonts, 300, 40));
    field->setPosition(100, 200);
    field->setPlaceHolder("Name");
    EXPECT_EQ(field->placeHolder(), "Name");
    EXPECT_TRUE(field->placeHolderField().visible());
    int focus = 0, changes = 0, blurs = 0;
    field->signalFocus.add([&] { ++focus; });
    field->signalChange.add([&] { ++changes; });
    field->signalBlur.add([&] { ++blurs; });
    // The point lies 10 right of and 10 below the field's corner, so this touch is what focuses
    // it.
    w.stage.touchBegan(1, {110, 210});
    w.stage.touchEnded(1, {110, 210});
    EXPECT_EQ(focus, 1);
    platform::EditableText& native = field->textFieldStage();
    EXPECT_EQ(native.parent(), &w.stage.overlay());
    EXPECT_EQ(w.stage.focus(), &native);
    EXPECT_FALSE(field->gpuText().visible());
    // The overlay is not inside the field, so the editor carries the field's stage position, one
    // point higher. Its font size is 0.825 of 41, one more than the field's height.
    EXPECT_EQ(native.x(), 100);
    EXPECT_EQ(native.y(), 199);
    EXPECT_FLOAT_EQ(native.fontSize(), 0.825f * 41);
    w.stage.textInput("Zé");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(field->placeHolderField().visible());
    EXPECT_EQ(field->gpuText().text(), "Zé");
    w.stage.setFocus(nullptr);
    EXPECT_EQ(blurs, 1);
    EXPECT_TRUE(field->gpuText().visible());
    EXPECT_EQ(native.parent(), nullptr);
    EXPECT_EQ(field->text(), "Zé");
}

TEST(InputTextField, LeavingTheStageWhileEditingTakesTheFieldAlong) {
    testing_support::WidgetWorld w;
    auto* field = w.stage.addChild(std::make_unique<InputTextField>(w.fonts, 300, 40));
    field->focus();
    EXPECT_EQ(w.stage.overlay().numChildren(), 1u);
    // The returned owner is dropped, so the field is destroyed here too; its editor must not stay
    // behind in the overlay or keep the focus.
    w.stage.removeChild(field);
    EXPECT_EQ(w.stage.overlay().numChildren(), 0u);
    EXPECT_EQ(w.stage.focus(), nullptr);
}

TEST(Button, CursorAndSecureClicks) {
    testing_support::WidgetWorld w;
    auto* b = w.stage.addChild(std::make_unique<Button>());
    b->addChild(std::make_unique<platform::Quad>(50, 50));
    int clicks = 0;
    b->click = [&] { ++clicks; };
    w.stage.hover({10, 10});
    EXPECT_EQ(w.stage.cursor(), platform::MouseCursor::Hand);
    w.stage.pointerLeft();
    b->enableSecureClick();  // the switch is off: nothing changes
    w.tap({10, 10});
    EXPECT_EQ(clicks, 1);
    // The call made while the switch was off is not remembered, so the button has to ask again.
    // The count then rises by one per tap, which shows that the callback does not run twice.
    lib::SecureClicks::of(w.stage).enabled = true;
    b->enableSecureClick();
    w.tap({10, 10});
    EXPECT_EQ(clicks, 2) << "runs from the stage's click instead";
    b->disableSecureClick();
    w.tap({10, 10});
    EXPECT_EQ(clicks, 3);
}

// The switch and the dispatcher are each stage's own; a button taken off a stage that then
// goes leaves nothing behind that points at it.
TEST(Button, SecureClicksBelongToTheirStage) {
    testing_support::WidgetWorld w;
    lib::SecureClicks::of(w.stage).enabled = true;
    platform::Stage other(100, 100);
    EXPECT_FALSE(lib::SecureClicks::of(other).enabled);

    auto* b = w.stage.addChild(std::make_unique<Button>());
    b->addChild(std::make_unique<platform::Quad>(50, 50));
    b->enableSecureClick();
    ASSERT_NE(lib::SecureClicks::of(w.stage).listener, nullptr);
    EXPECT_EQ(lib::SecureClicks::of(w.stage).listener->size(), 1u);
    EXPECT_EQ(lib::SecureClicks::of(other).listener, nullptr);

    // Declared outside the block so that the button outlives its stage.
    std::unique_ptr<platform::DisplayObject> kept;
    {
        platform::Stage brief(100, 100);
        lib::SecureClicks::of(brief).enabled = true;
        auto* c = brief.addChild(std::make_unique<Button>());
        static_cast<Button*>(c)->enableSecureClick();
        kept = brief.removeChild(c);
    }
    kept.reset();  // its stage and dispatcher went first: nothing to unregister from
}

TEST(SyncClickListener, EveryVisibleObjectUnderTheClickInOrder) {
    testing_support::WidgetWorld w;
    SyncClickListener listener(w.stage);
    auto* a = w.stage.addChild(std::make_unique<platform::Quad>(50, 50));
    auto* b = w.stage.addChild(std::make_unique<platform::Quad>(50, 50));
    auto* faded = w.stage.addChild(std::make_unique<platform::DisplayObjectContainer>());
    auto* c = faded->addChild(std::make_unique<platform::Quad>(50, 50));
    // The parent's zero alpha hides c as well, though c itself is opaque and registered.
    faded->setAlpha(0);
    std::vector<char> order;
    listener.addListener(a, [&] { order.push_back('a'); });
    listener.addListener(b, [&] { order.push_back('b'); });
    listener.addListener(c, [&] { order.push_back('c'); });
    w.tap({10, 10});
    EXPECT_EQ(order, (std::vector<char>{'a', 'b'}));
    listener.removeListener(a);
    // b is still registered when it is destroyed, so the next click must pass over its entry. With
    // a unregistered and c faded, no callback is left to run.
    w.stage.removeChild(b);  // destroyed: skipped
    order.clear();
    w.tap({10, 10});
    EXPECT_TRUE(order.empty());
}
