// The game object's rarer operations: rejection handlers, the closed splash, the push token
// sent to the game server and the offerwall's credit line.
#include <gtest/gtest.h>

#include "lib/log/log.hpp"
#include "lib/minigames/mini_game.hpp"
#include "lib/minigames/mini_game_payments.hpp"
#include "lib/minigames/mini_game_server.hpp"
#include "lib/minigames/view/misc/v_mini_game_splash_screen.hpp"
#include "lib/multiplatform/device/device_api_android.hpp"
#include "lib/multiplatform/external_api.hpp"
#include "lib/multiplatform/push/push_api_android.hpp"
#include "platform/display/text_field.hpp"
#include "platform/vendor/mobile_device_fake.hpp"
#include "platform/vendor/push_messaging_fake.hpp"
#include "shell_game_world.hpp"
#include "support/log_capture.hpp"
#include "support/scripted_http_sender.hpp"

namespace {

using lib::Json;
using lib::Value;

std::string field(const platform::HttpRequest& request, const std::string& name) {
    for (const auto& [key, value] : request.fields)
        if (key == name) return value;
    return "<none>";
}

TEST(MiniGameOperations, HandlersShowWhatTheirKindShows) {
    // The same "cancelled" value separates the two kinds: the error handler stays quiet on it, the
    // warning handler shows it. Any other error value, such as "request.failed", is shown by the
    // error handler.
    struct Case {
        const char* name;
        bool warning;
        Value error;
        bool shown;
    };
    const Case cases[] = {
        {"an error", false, Value("request.failed"), true},
        {"a cancelled error", false, Value("cancelled"), false},
        {"a cancelled warning", true, Value("cancelled"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ShellGameWorld w;
        w.start();
        // Counted after start(), so whatever the start put on the root is left out and only the
        // handler's own message makes a difference.
        const std::size_t before = w.root->numChildren();
        auto handler = c.warning ? w.game.getHandleWarning("context") : w.game.getHandleError("context");
        handler(c.error);
        EXPECT_EQ(w.root->numChildren(), before + (c.shown ? 1 : 0));
    }
}

TEST(MiniGameOperations, CloseShowsTheSplashWithTheText) {
    testing_support::ShellGameWorld w;
    w.start();
    w.game.close("See you soon");
    // Asserted rather than expected, because the next line dereferences the splash.
    ASSERT_TRUE(w.ui.splashOnStage());
    EXPECT_EQ(w.ui.splash()->textField()->text(), "See you soon");
}

TEST(MiniGameOperations, APushTokenGoesToTheGameServerWithTheDevice) {
    // A request needs the REST client, the device identifier and the token together. Each failing
    // row takes away exactly one of the three.
    struct Case {
        const char* name;
        bool rest;
        bool deviceId;
        bool token;
        bool sent;
    };
    const Case cases[] = {
        {"token, REST client and device", true, true, true, true},
        {"no REST client", false, true, true, false},
        {"a device without identifier", true, false, true, false},
        {"push refused", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The libraries outlive the game object and its hub, as the platform's do.
        platform::MobileDeviceFake device;
        // Set before the device API is built over the fake, so the failure holds whenever the
        // identifier is read.
        device.idFails = !c.deviceId;
        platform::PushMessagingFake push;
        testing_support::ShellGameWorld w;
        testing_support::ScriptedHttpSender http;
        w.game.external().device = std::make_unique<lib::DeviceAPIAndroid>(w.appStage, &device, "playstore");
        w.game.external().push = std::make_unique<lib::PushAPIAndroid>(&push, "sender-9");
        w.game.server = std::make_unique<lib::MiniGameServer>();
        // The server object exists in each case; without this call it merely has no REST address.
        // The second row therefore covers a server without a client, not a null server.
        if (c.rest) w.game.server->initHttpServer("https://rest.example/rest");
        w.game.askPushToken();
        // The answer comes after the question, so the token or the refusal meets a request that is
        // already waiting.
        if (c.token) push.giveToken("push-token-1");
        else push.refuse();
        // Drained before counting, so that a send made from a promise handler is seen, and in the
        // other rows has had its chance to appear.
        w.loop.drain();
        ASSERT_EQ(http.calls.size(), c.sent ? 1u : 0u);
        if (!c.sent) continue;
        const auto& request = http.calls[0].request;
        // Finding the text at position 0 is a starts-with test, which lets the address continue
        // behind the path.
        EXPECT_EQ(request.url.rfind("https://rest.example/rest/pushToken", 0), 0u);
        EXPECT_EQ(field(request, "pushToken"), "push-token-1");
        // "playstore" is the name passed to DeviceAPIAndroid above, while the identifier comes
        // from the fake device.
        EXPECT_EQ(field(request, "device"), "playstore");
        EXPECT_EQ(field(request, "deviceId"), "device-1");
    }
}

// The using declarations give the inherited constructors and offerwallItemsReceived public access,
// so the test can credit items without going through an offerwall.
struct OpenPayments : lib::MiniGamePayments {
    using lib::MiniGamePayments::MiniGamePayments;
    using lib::MiniGamePayments::offerwallItemsReceived;
};

TEST(MiniGameOperations, TheOfferwallCreditIsLogged) {
    testing_support::ShellGameWorld w;
    w.start();
    OpenPayments payments(w.game);
    // In place before the credit so that its line is captured. The loop is not drained before the
    // check, so the line must be written during the call itself.
    const testing_support::LogCapture log;
    payments.offerwallItemsReceived(25).silent();
    EXPECT_TRUE(log.has("offerwallItemsReceived: 25"));
}

}
