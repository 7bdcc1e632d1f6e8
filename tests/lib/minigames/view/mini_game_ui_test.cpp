/*
 * Follows the UI controller through dialogs, prompts, error alerts, options, splash and loading
 * overlays, mostly by clicking the real buttons. Ordinary dialogs, confirm prompts and options go
 * through the dialog layer and need frames to settle, whereas alerts sit directly on the root
 * above it. Dialogs fetched by class are cached and reused; prompts and alerts are made for one
 * use and destroyed after closing. Signals and promises carry the outcome back to the caller.
 */
#include <gtest/gtest.h>

#include "lib/minigames/view/dialogs/v_mini_game_dialog_confirm.hpp"
#include "lib/minigames/view/misc/v_mini_game_loading.hpp"
#include "lib/minigames/view/misc/v_mini_game_options_dialog.hpp"
#include "lib/minigames/view/misc/v_mini_game_splash_screen.hpp"
#include "lib/minigames/view/v_mini_game_dialog_view_stack.hpp"
#include "lib/widgets/containers/finite_list.hpp"
#include "lib/widgets/controls/button.hpp"
#include "lib/widgets/text/text.hpp"
#include "ui_fixture.hpp"

using namespace lib;

namespace {
// Empty types that differ only in class, because the cache keeps one dialog per class.
struct DialogA : VMiniGameDialog {};
struct DialogB : VMiniGameDialog {};

// Logs both signals into one list, so their order is checked as well as their number.
struct Events {
    std::vector<std::string> log;
    void watch(VMiniGameDialog* d, const std::string& name) {
        d->signalClosed.add([this, name] { log.push_back(name + " closed"); });
        d->signalHide.add([this, name] { log.push_back(name + " hide"); });
    }
};
}

TEST(MiniGameUI, ClosingTheTopDialogFiresItsSignalsAtOnceAndBringsThePreviousBack) {
    testing_support::UIWorld w;
    auto* a = w.ui.getDialog<DialogA>();
    a->resize(400, 300);
    auto* b = w.ui.getDialog<DialogB>();
    b->resize(400, 300);
    Events events;
    // Must come after `getDialog`, which clears the listeners of the dialog it returns; watching
    // earlier and fetching again would lose them.
    events.watch(b, "B");
    w.ui.showDialog(a);
    w.settle();
    w.ui.showDialog(b);
    w.settle();
    b->close()->click();
    EXPECT_EQ(events.log, (std::vector<std::string>{"B closed", "B hide"})) << "before any animation ran";
    // The signals have fired but the hide animation has not run, so a listener cannot assume the
    // dialog has gone.
    EXPECT_TRUE(b->visible());
    w.settle();
    EXPECT_TRUE(a->visible());
    EXPECT_FALSE(b->visible());

    EXPECT_EQ(w.ui.getDialog<DialogB>(), b) << "one cached dialog per class";
    // The fetch just above dropped the listeners, so this dispatch logs nothing and the count
    // stays at 2.
    b->signalClosed.dispatch();
    EXPECT_EQ(events.log.size(), 2u) << "getDialog cleaned its listeners up";
}

TEST(MiniGameUI, ConfirmResolvesOrRejectsAndDisposesThePrompt) {
    testing_support::UIWorld w;
    const std::size_t before = w.root->layerDialogs->numChildren();
    Promise yes = w.ui.showConfirm("Sure?");
    w.settle();
    auto* prompt = dynamic_cast<VMiniGameDialogConfirm*>(w.root->layerDialogs->current());
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->modal);
    // With no close button to tap, the prompt is answered through accept or reject.
    EXPECT_FALSE(prompt->close()->visible());
    EXPECT_TRUE(w.root->layerDialogs->overlay()->visible());
    prompt->accept()->click();
    w.settle();
    EXPECT_TRUE(yes.isFulfilled());
    EXPECT_EQ(yes.result().json(), true);
    EXPECT_FALSE(w.root->layerDialogs->overlay()->visible());
    EXPECT_EQ(w.root->layerDialogs->numChildren(), before) << "the prompt is disposed";

    Promise no = w.ui.showConfirm("Sure?");
    w.settle();
    dynamic_cast<VMiniGameDialogConfirm*>(w.root->layerDialogs->current())->reject()->click();
    w.settle();
    // A "no" arrives as a rejection with "cancelled", not as a fulfilled false, so callers must
    // handle the rejection.
    ASSERT_TRUE(no.isRejected());
    EXPECT_EQ(no.result().str(), "cancelled");
}

TEST(MiniGameUI, ErrorTexts) {
    testing_support::UIWorld w;
    struct Case {
        const char* name;
        Value error;
        std::string context;
        std::string expected;
    };
    // A code with a text of its own gives that text, then the context and code in brackets on a
    // new line. An unknown code is simply put after the context, or after "Something went wrong"
    // when the context is empty. A record is reduced to its message if it has one and written out
    // whole otherwise.
    const Case cases[] = {
        {"known code", Value("payment.itemsTimeout"), "Purchase failed",
         "The store did not answer.\n(Purchase failed: payment.itemsTimeout)"},
        {"unknown code", Value("request.failed"), "Purchase failed", "Purchase failed: request.failed"},
        {"record with a message", Value(Json{{"message", "request.failed"}}), "",
         "Something went wrong: request.failed"},
        {"empty text", Value(""), "", "Something went wrong: "},
        {"null", Value(nullptr), "", "Something went wrong: null"},
        {"record without a message", Value(Json{{"code", 5}}), "", "Something went wrong: {\"code\":5}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(w.ui.errorText(c.error, c.context), c.expected);
    }
    auto* alert = w.ui.showError(Value("request.failed"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->parent(), w.root) << "above every layer";
    EXPECT_EQ(alert->title()->text(), "Error");
    int closed = 0;
    alert->signalClosed.add([&] { ++closed; });
    // Closing hides the alert at once but leaves it alive until the loop runs, so it can still be
    // read just below. After the drain the pointer is dangling, and the root is back to its five
    // layers.
    alert->close()->click();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(alert->visible()) << "closing an alert takes it away at once";
    w.loop.drain();
    EXPECT_EQ(w.root->numChildren(), 5u) << "and destroys it on the next tick";
}

TEST(MiniGameUI, OptionsItemsAndResetThroughAConfirm) {
    testing_support::UIWorld w;
    auto optionsOnScreen = [&] { return dynamic_cast<VMiniGameOptionsDialog*>(w.root->layerDialogs->current()); };
    w.ui.showOptions();
    w.settle();
    ASSERT_NE(optionsOnScreen(), nullptr);
    EXPECT_EQ(optionsOnScreen()->list()->items().size(), 4u);
    optionsOnScreen()->close()->click();
    w.settle();

    int logouts = 0;
    // Set before the options are shown again, because the list gets its fifth item, the reset,
    // when running as an app. It comes last, hence index 4 below.
    w.ui.isApp = [] { return true; };
    w.ui.logout = [&] { ++logouts; };
    w.ui.showOptions();
    w.settle();
    VMiniGameOptionsDialog* options = optionsOnScreen();
    ASSERT_EQ(options->list()->items().size(), 5u);
    static_cast<Button*>(options->list()->items()[4])->click();
    w.settle();
    auto* prompt = dynamic_cast<VMiniGameDialogConfirm*>(w.root->layerDialogs->current());
    ASSERT_NE(prompt, nullptr) << "the prompt stands in the options' place";
    // Rejecting must not log out: the final count of 1 comes from the accept alone. The options
    // are the same object as before, so `options` stays usable for the second try.
    prompt->reject()->click();
    w.settle();
    EXPECT_EQ(optionsOnScreen(), options) << "rejected: the options come back";
    static_cast<Button*>(options->list()->items()[4])->click();
    w.settle();
    dynamic_cast<VMiniGameDialogConfirm*>(w.root->layerDialogs->current())->accept()->click();
    w.settle();
    EXPECT_EQ(logouts, 1);
}

TEST(MiniGameUI, SplashAndOverlaysShowAndHideByFlag) {
    testing_support::UIWorld w;
    w.ui.showSplash();
    ASSERT_TRUE(w.ui.splashOnStage());
    EXPECT_FLOAT_EQ(w.ui.splash()->loadingWrapper()->x(), 540) << "laid out in device pixels";
    w.ui.hideSplash();
    // Asked for before any frame has run, while the removal from the hide above is still pending.
    // The new show must cancel it, or the frames below would take the splash away.
    w.ui.showSplash("Offline");
    w.frames(2);
    EXPECT_TRUE(w.ui.splashOnStage()) << "a show before the removal runs keeps the splash up";
    EXPECT_TRUE(w.ui.splash()->textField()->visible());
    w.ui.hideSplash();
    w.frames(2);
    EXPECT_FALSE(w.ui.splashOnStage());

    w.ui.showLoading();
    w.ui.showLoading();
    // One hide undoes both shows, so callers with overlapping work cannot rely on matching pairs.
    w.ui.hideLoading();
    EXPECT_FALSE(w.ui.loading()->visible()) << "shows are not counted";
    w.ui.showLoadingModal();
    EXPECT_TRUE(w.ui.loadingModal()->visible());
    EXPECT_FLOAT_EQ(w.ui.loadingModal()->w(), 640);
}
