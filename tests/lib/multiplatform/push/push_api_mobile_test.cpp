/*
 * Drives push registration, opened notifications and local notifications against a scripted
 * messaging library. A call on the API reaches the fake, the test fires the fake's event, and the
 * outcome is read from the promise, the handler or the log. Registration promises from the Android
 * variant are read after the loop is drained. The last test checks the link in the other
 * direction: a destroyed API must have removed its listeners from the library.
 */
#include "lib/multiplatform/push/push_api_mobile.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "lib/multiplatform/push/push_api_android.hpp"
#include "lib/utils/time_utils.hpp"
#include "platform/vendor/push_messaging_fake.hpp"

namespace {

using lib::Json;
using lib::Promise;
using lib::Value;

class PushAPIMobileTest : public testing_support::MultiplatformTest {
protected:
    platform::PushMessagingFake m_lib;
};

// The promise is read without draining the loop, so the base class has to reject before
// registerPush returns.
TEST_F(PushAPIMobileTest, BaseRejectsAbstract) {
    lib::PushAPI base;
    Promise p = base.registerPush(nullptr);
    EXPECT_EQ(p.result(), Value("abstract"));
    EXPECT_TRUE(loggedHas("register: ABSTRACT"));
}

// Every way a registration ends, by the library's event (or its absence of support).
TEST_F(PushAPIMobileTest, RegistrationOutcomes) {
    // The event is a plain function pointer, so the lambdas in the table capture nothing and
    // receive the case's own library. The registrations field counts the calls the library
    // recorded: it is 0 when the API stops before asking, and also when the library throws.
    struct Case {
        const char* name;
        const char* sender;
        bool supported, throws;
        void (*event)(platform::PushMessagingFake&);
        bool fulfilled;
        Value result;
        std::size_t registrations;
    };
    const Case cases[] = {
        {"token", "sender-77", true, false, [](platform::PushMessagingFake& l) { l.giveToken("PUSH-TOKEN-9"); }, true,
         Value("PUSH-TOKEN-9"), 1},
        {"empty token", "sender-77", true, false, [](platform::PushMessagingFake& l) { l.giveToken(""); }, false,
         Value("push_token_null"), 1},
        {"refused", "sender-77", true, false, [](platform::PushMessagingFake& l) { l.refuse(); }, false,
         Value("push_refused"), 1},
        {"not supported", "sender-77", false, false, [](platform::PushMessagingFake& l) { l.giveToken("late"); }, false,
         Value("push_not_supported"), 0},
        {"library error", "sender-77", true, true, [](platform::PushMessagingFake&) {}, false, Value("push_error"), 0},
        {"no sender id", "", true, false, [](platform::PushMessagingFake& l) { l.giveToken("late"); }, false,
         Value("push_not_supported"), 0},
    };
    // Each case gets a new library and a new API, so the registration count starts at zero and no
    // listener carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::PushMessagingFake library;
        library.supported = c.supported;
        library.registerThrows = c.throws;
        lib::PushAPIAndroid push(&library, c.sender);
        Promise p = push.registerPush(nullptr);
        c.event(library);
        // A further token arrives after each outcome. In the refused case, for example, the result
        // must remain "push_refused" and not turn into this text, which shows that the first
        // outcome settles the promise.
        library.giveToken("second event changes nothing");
        m_loop.drain();
        EXPECT_EQ(p.isFulfilled(), c.fulfilled);
        EXPECT_EQ(p.result(), c.result);
        // This must be an ASSERT, because the next check indexes the vector and a wrong count
        // could read past its end.
        ASSERT_EQ(library.registrations.size(), c.registrations);
        if (c.registrations) {
            EXPECT_EQ(library.registrations[0], "sender-77");
        }
    }
    EXPECT_FALSE(loggedHas("PUSH-TOKEN-9"));  // the token is handed over, never logged
}

// Walks through the handler's life: none set, one set, then replaced. Of the three openings after
// the first registration, just the one with readable JSON is delivered, so seen holds one entry.
TEST_F(PushAPIMobileTest, NotificationsReachTheLastHandler) {
    lib::PushAPIMobile push(&m_lib, "s");
    m_lib.openFrom(R"({"level":3})");  // before any register: logged only
    EXPECT_TRUE(loggedHas("notification opened:"));

    std::vector<Json> seen;
    push.registerPush([&](const Json& p) { seen.push_back(p); }).silent();
    m_lib.openFrom(R"({"level":4})");
    m_lib.openFrom("");          // no data: logged only
    m_lib.openFrom("not json");  // unreadable: logged only
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Json{{"level", 4}}));

    // Registering again replaces the handler. An exception thrown by the new one has to stop
    // inside the API and be logged, since otherwise it would pass through openFrom and end the
    // test.
    push.registerPush([](const Json&) { throw std::runtime_error("handler broke"); }).silent();
    m_lib.openFrom(R"({"level":5})");
    EXPECT_TRUE(loggedHas("notification handler failed handler broke"));
}

TEST_F(PushAPIMobileTest, LocalNotificationIsDueInWholeSeconds) {
    lib::PushAPIMobile push(&m_lib, "s");
    // The fraction makes rounding visible. If now were 1000400 ms, adding 60000 gives 1060400 ms,
    // or 1060.4 s, and the cast cuts that to 1060. On a whole second, rounding up and cutting off
    // would give the same number.
    m_loop.advance(400);  // now ends in .400 s
    const double now = lib::TimeUtils::now();
    push.sendLocalNotification(7, "Lives", "Your lives are full", 60000);
    ASSERT_EQ(m_lib.notifications.size(), 1u);
    EXPECT_EQ(m_lib.notifications[0].dueSeconds, static_cast<std::int64_t>((now + 60000) / 1000));
    EXPECT_EQ(m_lib.notifications[0].title, "Lives");
    push.cancelLocalNotification(7);
    EXPECT_EQ(m_lib.cancelled, std::vector<std::int32_t>{7});
    // Set after the first notification, so that one succeeds and just the next call meets the
    // failing library.
    m_lib.notifyThrows = true;
    push.sendLocalNotification(8, "t", "m", 1000);  // guarded: logged, not thrown
    EXPECT_TRUE(loggedHas("sendLocalNotification: failed"));
}

// A member replaced on the hub leaves no listener on the library, which lives on.
TEST_F(PushAPIMobileTest, DestroyedMemberDetachesFromTheLibrary) {
    // Held by pointer so that the test can destroy the API while the library fake is still alive.
    // The count of one beforehand shows that the zeros afterwards come from detaching.
    auto push = std::make_unique<lib::PushAPIMobile>(&m_lib, "s");
    EXPECT_EQ(m_lib.signalTokenReceived.numListeners(), 1u);
    push.reset();
    EXPECT_EQ(m_lib.signalTokenReceived.numListeners(), 0u);
    EXPECT_EQ(m_lib.signalRefused.numListeners(), 0u);
    EXPECT_EQ(m_lib.signalNotificationOpened.numListeners(), 0u);
    m_lib.giveToken("t");  // reaches no one
}

}
