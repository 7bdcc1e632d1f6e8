/*
 * Checks how dialogs place their parts and pass on taps, using widgets of known sizes so that
 * positions can be worked out by hand. A dialog gets its title and close button, is initialised
 * and put on the stage; the test then adds the remaining parts and resizes it, which computes the
 * layout. Handlers and signals are tried both set and unset.
 */
#include <gtest/gtest.h>

#include "lib/minigames/view/dialogs/v_mini_game_dialog_confirm.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/text/text.hpp"
#include "lib/widgets/widget_fixtures.hpp"

using namespace lib;

namespace {
struct DialogWorld : testing_support::WidgetWorld {
    std::unique_ptr<Button> button(float w, float h) {
        auto b = std::make_unique<Button>(fonts);
        b->setW(w);
        b->setH(h);
        return b;
    }
    std::unique_ptr<Text> text(float w, float h) { return std::make_unique<Text>(fonts, w, h, "text"); }

    // Title and close button go in before `init`. The stage takes ownership, so the returned
    // pointer is borrowed and lasts as long as the dialog stays there.
    template <class D>
    D* dialog(bool withTitle, bool withClose = true) {
        auto d = std::make_unique<D>();
        d->padding = 10;
        if (withTitle) d->addTitle(text(480, 24));
        if (withClose) d->addClose(button(40, 40));
        d->init();
        return stage.addChild(std::move(d));
    }
};
}

TEST(VMiniGameDialog, MessageFillsTheInnerAreaUnderTheTitle) {
    DialogWorld w;
    auto* d = w.dialog<VMiniGameDialogMessage>(true);
    d->addMessage(w.text(100, 20));
    d->resize(500, 240);
    // The top is padding 10, title 24 and padding 10 again, so 44; the other sides are just 10 in
    // from 500 by 240. That leaves 490 - 10 = 480 by 230 - 44 = 186 for the message, whose
    // position is its centre: (44 + 230) / 2 = 137.
    EXPECT_FLOAT_EQ(d->innerL(), 10);
    EXPECT_FLOAT_EQ(d->innerT(), 44);
    EXPECT_FLOAT_EQ(d->innerR(), 490);
    EXPECT_FLOAT_EQ(d->innerB(), 230);
    EXPECT_FLOAT_EQ(d->message()->width(), 480);
    EXPECT_FLOAT_EQ(d->message()->height(), 186);
    EXPECT_FLOAT_EQ(d->message()->x(), 250);
    EXPECT_FLOAT_EQ(d->message()->y(), 137);
    EXPECT_FLOAT_EQ(d->close()->x(), 470);
    EXPECT_FLOAT_EQ(d->close()->y(), -10);
}

TEST(VMiniGameDialog, HiddenTitleAndEmptyRowLeaveTheFullInnerArea) {
    DialogWorld w;
    auto* d = w.dialog<VMiniGameDialog>(true);
    // A hidden title gives its space back: the top falls from 44 to the bare padding of 10.
    d->title()->setVisible(false);
    d->resize(300, 200);
    EXPECT_FLOAT_EQ(d->innerT(), 10);
    EXPECT_FLOAT_EQ(d->innerB(), 190);
    EXPECT_FLOAT_EQ(d->buttons()->y(), 0) << "an empty row is neither sized nor moved";
}

TEST(VMiniGameDialogConfirm, RowSitsAtTheBottomAcceptLeftOfReject) {
    DialogWorld w;
    auto* d = w.dialog<VMiniGameDialogConfirm>(true);
    d->addMessage(w.text(100, 20));
    d->addAccept(w.button(200, 24));
    d->addReject(w.button(200, 24));
    d->resize(500, 240);
    // The row's top is 240 - 10 - 24 = 206. Two buttons of 200 with a gap of 10 take 410, so the
    // centred row starts at (500 - 410) / 2 = 45 and reject follows at 45 + 200 + 10 = 255. The
    // message area ends one padding above the row, at 196.
    EXPECT_FLOAT_EQ(d->buttons()->y(), 206);
    EXPECT_FLOAT_EQ(d->buttons()->x() + d->accept()->x(), 45);
    EXPECT_FLOAT_EQ(d->buttons()->x() + d->reject()->x(), 255);
    EXPECT_FLOAT_EQ(d->innerT(), 10) << "a prompt's message starts at the top, title or not";
    EXPECT_FLOAT_EQ(d->innerB(), 196);
}

TEST(VMiniGameDialog, CloseStaysOnTopAndTapsReachOnlySetHandlers) {
    DialogWorld w;
    auto* d = w.dialog<VMiniGameDialogConfirm>(false);
    d->addChild(w.text(10, 10));
    EXPECT_EQ(d->childAt(d->numChildren() - 1), d->close()) << "a later child stays under the close button";

    d->addAccept(w.button(100, 30));
    d->addReject(w.button(100, 30));
    d->resize(400, 200);
    d->close()->click();   // no closeFn: nothing happens
    d->accept()->click();  // no confirmFn: nothing happens

    int closes = 0;
    std::vector<bool> answers;
    d->closeFn = [&] { ++closes; };
    // One handler serves both buttons, true for accept and false for reject. The close button goes
    // through `closeFn` alone, which is why three clicks give just two answers.
    d->confirmFn = [&](bool yes) { answers.push_back(yes); };
    d->close()->click();
    d->accept()->click();
    d->reject()->click();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST(VMiniGameDialog, CleanupDropsEveryListener) {
    DialogWorld w;
    auto* d = w.dialog<VMiniGameDialog>(false);
    int fired = 0;
    d->signalClosed.add([&] { ++fired; });
    d->signalHide.add([&] { ++fired; });
    // Both signals are dispatched by hand afterwards, so a listener that survived would raise the
    // count.
    d->cleanup();
    d->signalClosed.dispatch();
    d->signalHide.dispatch();
    EXPECT_EQ(fired, 0);
}
