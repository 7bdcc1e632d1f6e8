/*
 * Checks the base device, its app variant and the desktop variant against a stage whose size, dpi
 * and signals the tests control. Screen facts such as quality level, inches and tablet status are
 * worked out from the stage, and the stage's activation signals are passed on through the device's
 * own signals. The variants differ in what they add: the app one grades the screen and locks
 * orientation, and the desktop one can quit through a callback. Activation has an order: it is
 * passed on only after a deactivation.
 */
#include "lib/multiplatform/device/device_api.hpp"

#include <gtest/gtest.h>

#include "lib/multiplatform/device/device_api_app.hpp"
#include "lib/multiplatform/device/device_api_desktop.hpp"
#include "lib/multiplatform/multiplatform_fixture.hpp"

namespace {

using lib::DeviceAPI;
using lib::DeviceAPIApp;
using lib::DeviceAPIDesktop;
using platform::StageOrientation;

class DeviceAPITest : public testing_support::MultiplatformTest {};

TEST_F(DeviceAPITest, QualityLevelFollowsTheScreenInEitherOrientation) {
    struct Case {
        unsigned width, height;
        std::uint32_t level;
    };
    // The rows sit around the edges. With a short side of 640, a long side of 960 gives level 1
    // and 961 gives 2; with 639 the level stays at 1 even for a long side of 1136, and 639x959
    // drops to 0.
    const Case cases[] = {{639, 959, 0},  {640, 960, 1}, {640, 961, 2},  {639, 1136, 1}, {768, 1024, 2},
                          {600, 1024, 1}, {480, 800, 0}, {720, 1280, 2}, {640, 900, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(DeviceAPIApp::qualityLevelFor(c.width, c.height), c.level);
        // Swapping the sides must not change the level, so turning the device keeps its quality.
        EXPECT_EQ(DeviceAPIApp::qualityLevelFor(c.height, c.width), c.level);
        m_stage.screenX = c.width;
        m_stage.screenY = c.height;
        // A new device is built for each row after the stage is resized, and has to agree with the
        // static calculation.
        EXPECT_EQ(DeviceAPIApp(m_stage).qualityLevel(), c.level);
        EXPECT_EQ(DeviceAPI(m_stage).qualityLevel(), DeviceAPI::QUALITY_HIGH);  // the base: always best
    }
}

TEST_F(DeviceAPITest, ScreenInchesAndTablets) {
    struct Case {
        const char* name;
        unsigned x, y;
        double dpi;
        double inches;
        bool tablet;
    };
    // Each side is divided by the dpi and the diagonal taken: 1080/480 = 2.25 and 1920/480 = 4
    // give about 4.589 inches, within the 1e-3 tolerance of the expected value. Exactly six inches
    // already counts as a tablet.
    const Case cases[] = {
        {"phone", 1080, 1920, 480, 4.5888, false},
        {"exactly six inches", 360, 480, 100, 6.0, true},  // 3.6, 4.8 -> 6
        {"tablet", 1536, 2048, 264, 9.697, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_stage.screenX = c.x;
        m_stage.screenY = c.y;
        m_stage.dpi = c.dpi;
        DeviceAPI device(m_stage);
        EXPECT_NEAR(device.screenInches(), c.inches, 1e-3);
        EXPECT_EQ(device.isTabletScreen(), c.tablet);
    }
}

TEST_F(DeviceAPITest, ConstructionSetsUpTheStageAndWritesOneLine) {
    m_stage.screenX = 1080;
    m_stage.screenY = 1920;
    m_stage.dpi = 480;
    DeviceAPIApp device(m_stage, "playstore");
    // Read after a single construction, so the 1 belongs to this device and not to the unnamed one
    // below.
    EXPECT_EQ(m_stage.noScaleTopLeftCalls, 1);
    EXPECT_TRUE(loggedHas("[DeviceAPI] type: playstore os: Linux 6.1 screen: 1080x1920@480dpi qualityLevel: 2"))
        << logged();
    DeviceAPI unnamed(m_stage);
    // Without a type the line still has its field, written as null.
    EXPECT_TRUE(loggedHas("type: null os:"));
}

TEST_F(DeviceAPITest, ActivationSignalsAlternateStartingWithADeactivation) {
    DeviceAPI device(m_stage);
    // Both signals append to one string, so it records their order as well as their number.
    std::string seen;
    device.signalActivated.add([&] { seen += "A"; });
    device.signalDeactivated.add([&] { seen += "D"; });

    m_stage.signalActivate.dispatch();  // not yet listened to
    // From here the dispatches are D, D, A, A, D. The repeated D and the repeated A are dropped,
    // which leaves "DAD".
    m_stage.signalDeactivate.dispatch();
    m_stage.signalDeactivate.dispatch();  // a second one in a row
    m_stage.signalActivate.dispatch();
    m_stage.signalActivate.dispatch();
    m_stage.signalDeactivate.dispatch();
    EXPECT_EQ(seen, "DAD");
}

TEST_F(DeviceAPITest, DisposeDropsOnlyTheOrientationListeners) {
    DeviceAPI device(m_stage);
    int activations = 0, deactivations = 0, orientations = 0;
    device.signalActivated.add([&] { ++activations; });
    device.signalDeactivated.add([&] { ++deactivations; });
    device.signalOrientationChanged.add([&] { ++orientations; });
    // The activation listeners survive dispose(), and the device goes on passing the stage's
    // signals to them.
    device.dispose();
    EXPECT_EQ(device.signalOrientationChanged.numListeners(), 0u);
    EXPECT_EQ(device.signalActivated.numListeners(), 1u);
    EXPECT_EQ(device.signalDeactivated.numListeners(), 1u);
    // The deactivation has to come first, because an activation isn't listened to until one has
    // happened.
    m_stage.signalDeactivate.dispatch();
    m_stage.signalActivate.dispatch();
    EXPECT_EQ(deactivations, 1);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(orientations, 0);
}

TEST_F(DeviceAPITest, StageSizesComeFromTheGivenStage) {
    DeviceAPI device(m_stage);
    // A second stage with other sizes shows that the getters read the stage passed in, not the one
    // the device was built with.
    testing_support::FakeAppStage other;
    other.width = 1280;
    other.height = 720;
    EXPECT_EQ(device.getWidth(m_stage), 640);
    EXPECT_EQ(device.getHeight(m_stage), 960);
    EXPECT_EQ(device.getWidth(other), 1280);
    EXPECT_EQ(device.getHeight(other), 720);
}

TEST_F(DeviceAPITest, AppVariantLocksOrientations) {
    DeviceAPI base(m_stage);
    // On the base device the lock is accepted and does nothing; the stage receives no orientation.
    base.lockInPortraitOrientation(m_stage);
    EXPECT_TRUE(m_stage.orientationCalls.empty());

    DeviceAPIApp app(m_stage);
    app.lockInPortraitOrientation(m_stage);
    app.lockInLandscapeOrientation(m_stage);
    // Both locks also turn automatic rotation off, which would otherwise let the stage turn away
    // from the chosen orientation.
    EXPECT_EQ(m_stage.autoOrientsCalls, (std::vector<bool>{false, false}));
    EXPECT_EQ(m_stage.orientationCalls,
              (std::vector<StageOrientation>{StageOrientation::Default, StageOrientation::RotatedRight}));
}

TEST_F(DeviceAPITest, DesktopDeviceAnswers) {
    m_stage.screenX = 1920;
    m_stage.screenY = 1080;
    int quits = 0;
    // The device doesn't quit by itself: exit() runs this callback, and the callback may be left
    // out, as at the end of the test.
    DeviceAPIDesktop device(m_stage, [&] { ++quits; });
    EXPECT_EQ(device.type(), std::optional<std::string>("desktop"));
    EXPECT_TRUE(device.isApp());
    EXPECT_FALSE(device.isTactile());
    EXPECT_TRUE(device.canExit());
    EXPECT_TRUE(device.canLoseContext());
    EXPECT_FALSE(device.isUnlimitedSharedObject());
    EXPECT_EQ(device.deviceId(), std::nullopt);
    EXPECT_EQ(device.qualityLevel(), 2u);
    device.exit();
    EXPECT_EQ(quits, 1);

    DeviceAPIDesktop withoutQuit(m_stage);
    withoutQuit.exit();  // nothing to call: no crash
}

}
