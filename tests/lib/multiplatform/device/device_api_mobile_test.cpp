/*
 * Runs the mobile device and its Android variant against a fake phone library and the fixture's
 * stage. Launch arguments arrive through the phone's invoke signal and end up in the device's link
 * record, while orientation changes arrive from the stage and are passed on by the Android
 * variant. Counters in the fake show which calls reached the library. The later tests cover a
 * library that fails or is absent, and the release of listeners on destruction.
 */
#include "lib/multiplatform/device/device_api_mobile.hpp"

#include <gtest/gtest.h>

#include "lib/multiplatform/device/device_api_android.hpp"
#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "platform/vendor/mobile_device_fake.hpp"

namespace {

using lib::DeviceAPIAndroid;
using lib::DeviceAPIMobile;
using lib::Json;

class DeviceAPIMobileTest : public testing_support::MultiplatformTest {
protected:
    // Belongs to the fixture, so it outlives the devices the tests create as locals; their
    // destruction still has to take listeners off its signals.
    platform::MobileDeviceFake m_phone;
};

TEST_F(DeviceAPIMobileTest, PhoneAnswers) {
    DeviceAPIMobile mobile(m_stage, &m_phone, "ios");
    EXPECT_TRUE(mobile.isTactile());
    EXPECT_TRUE(mobile.isUnlimitedSharedObject());
    EXPECT_TRUE(mobile.isApp());
    EXPECT_FALSE(mobile.canExit());
    EXPECT_EQ(mobile.deviceId(), std::nullopt);  // only the Android variant reads it
    mobile.preventSystemIdle();
    EXPECT_EQ(m_phone.keepAwakeCalls, 1);
    EXPECT_TRUE(loggedHas("[DeviceAPIMobile] DeviceAPIMobile: ios"));
}

TEST_F(DeviceAPIMobileTest, LaunchEventsReplaceTheLinkRecord) {
    DeviceAPIMobile mobile(m_stage, &m_phone);
    m_phone.launch({"game://level/start?x=1&y=a%20b", "extra"});
    // The log joins all the arguments with commas, though the link is read from the first one
    // alone.
    EXPECT_TRUE(loggedHas("invoke: game://level/start?x=1&y=a%20b,extra"));
    EXPECT_EQ(mobile.deeplinking.scheme, "game");
    EXPECT_EQ(mobile.deeplinking.path, "level/start");
    EXPECT_EQ(mobile.deeplinking.params, (Json{{"x", "1"}, {"y", "a b"}}));
    // Neither an empty launch nor a first argument that isn't a link clears the record of the
    // earlier one.
    m_phone.launch({});
    m_phone.launch({"plain"});
    EXPECT_EQ(mobile.deeplinking.path, "level/start");  // kept
}

TEST_F(DeviceAPIMobileTest, AndroidReadsTheIdentifierOnceAndForwardsOrientation) {
    DeviceAPIAndroid android(m_stage, &m_phone);
    EXPECT_EQ(android.type(), std::optional<std::string>("android"));
    EXPECT_EQ(android.deviceId(), std::optional<std::string>("device-1"));
    // Construction and the getter call above together query the library once.
    EXPECT_EQ(m_phone.idCalls, 1);
    EXPECT_TRUE(android.canExit());
    EXPECT_TRUE(android.canLoseContextOnOrientationChange());
    android.exit();
    EXPECT_EQ(m_phone.exitCalls, 1);

    int orientations = 0;
    android.signalOrientationChanged.add([&] { ++orientations; });
    m_stage.signalOrientationChange.dispatch();
    EXPECT_EQ(orientations, 1);
    // After dispose() the stage's next change no longer gets through, so the count stays at 1.
    android.dispose();
    m_stage.signalOrientationChange.dispatch();
    EXPECT_EQ(orientations, 1);
}

TEST_F(DeviceAPIMobileTest, MissingLibrariesLeaveTheDefaults) {
    // A failing id library is logged and leaves the id unset; the exception doesn't reach the code
    // that creates the device.
    m_phone.idFails = true;
    DeviceAPIAndroid failing(m_stage, &m_phone, "playstore");
    EXPECT_EQ(failing.deviceId(), std::nullopt);
    EXPECT_TRUE(loggedHas("[ERROR][DeviceAPIAndroid] deviceId: failed device id library missing"));

    // A null library is accepted: the calls below do nothing except log that it isn't available.
    DeviceAPIAndroid none(m_stage, nullptr);
    EXPECT_EQ(none.deviceId(), std::nullopt);
    none.preventSystemIdle();
    none.exit();
    EXPECT_TRUE(loggedHas("[ERROR][DeviceAPIMobile] device library: not available"));
}

TEST_F(DeviceAPIMobileTest, DestroyedMembersStopListening) {
    {
        // The inner scope ends the device's life without a dispose() call, so the zero counts
        // below are the work of destruction alone.
        DeviceAPIAndroid android(m_stage, &m_phone);
        EXPECT_EQ(m_phone.signalInvoke.numListeners(), 1u);
        EXPECT_EQ(m_stage.signalOrientationChange.numListeners(), 1u);
    }
    EXPECT_EQ(m_phone.signalInvoke.numListeners(), 0u);
    EXPECT_EQ(m_stage.signalOrientationChange.numListeners(), 0u);
    EXPECT_EQ(m_stage.signalDeactivate.numListeners(), 0u);
}

}
