// How far the run's 3D view reaches on each kind of device, as the app's start-up builds it:
// the device's screen gives the quality level, which picks the configuration's far plane for
// the chase camera and the number of pitch tiles laid out to reach it.
#include <gtest/gtest.h>

#include "game/controller/c_camera.hpp"
#include "game/controller/run_assembly.hpp"
#include "game/view/map/v_map.hpp"
#include "platform/scene/camera.hpp"
#include "support/game/game_session.hpp"

namespace {

using testing_support::GameSession;

TEST(CameraFarPlaneE2E, TheDevicesQualityLevelSetsHowFarTheRunSees) {
    struct Case {
        unsigned screenX, screenY;
        int quality;
        float farPlane;
        std::uint32_t tiles;
    };
    // The packaged configuration: cameraFarLow 3000, cameraFarHigh 5000.
    const Case cases[] = {
        {639, 959, 0, 3000, 7},
        {640, 960, 1, 3000, 7},
        {1920, 1080, 2, 5000, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenX << " x " << c.screenY);
        GameSession s;
        s.appStage().screenX = c.screenX;
        s.appStage().screenY = c.screenY;
        ASSERT_TRUE(s.boot());
        ASSERT_EQ(s.main().gameObject().quality(), c.quality);
        ASSERT_TRUE(s.startArcade());
        game::CCamera* camera = s.main().run()->camera.get();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(game::G::ccamera, camera);
        EXPECT_EQ(camera->camera().farPlane(), c.farPlane);
        ASSERT_NE(s.main().vmap(), nullptr);
        EXPECT_EQ(s.main().vmap()->tiles(), c.tiles);
        EXPECT_NE(s.main().vmap()->field(), nullptr);
    }
}

}
