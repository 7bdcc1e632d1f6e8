// The chase camera's framing: distance and field of view by speed, the slide on lane changes,
// the far plane by quality, and where the runner lands on screen.
#include "game/controller/c_camera.hpp"

#include <gtest/gtest.h>

#include "game/model/map/elements/defender.hpp"
#include "game/model/run_tuning.hpp"
#include "game/view/map/v_element.hpp"
#include "platform/scene/camera.hpp"
#include "platform/scene/scene_node.hpp"
#include "support/game/view_world.hpp"

namespace game {
namespace {

using testing_support::ViewWorld;

// Puts a defender on the map at depth 0 and returns it as the runner, since the camera needs only
// a Player to follow. The speed is written after setup, so it is exactly the value the test asks
// for.
Player& runnerAt(double x, double speed) {
    auto* p = static_cast<Player*>(G::cmap->retrieve(ElementClass::Defender));
    p->setup({{"x", x}, {"z", 0}});
    G::cmap->add(*p);
    p->speed = speed;
    return *p;
}

TEST(CCamera, FarPlaneByQualityLevel) {
    const RunTuning configured = RunTuning::read({{"cameraFarLow", 2500}, {"cameraFarHigh", 6000}});
    // Levels 0 and 1 share the low distance; level 2 takes the high one.
    EXPECT_EQ(CCamera::farPlane(0, configured), 2500);
    EXPECT_EQ(CCamera::farPlane(1, configured), 2500);
    EXPECT_EQ(CCamera::farPlane(2, configured), 6000);
    const RunTuning shipped = RunTuning::read(lib::Json::object());  // no keys: the packaged values
    EXPECT_EQ(CCamera::farPlane(1, shipped), 3000);
    EXPECT_EQ(CCamera::farPlane(2, shipped), 5000);
}

TEST(CCamera, FramingBySpeedAndLane) {
    ViewWorld w;
    struct Case {
        const char* name;
        double x, speed;
        float cameraX, cameraZ, fov;
    };
    // Distance and field of view run in a straight line between speeds 400 and 550 and stay fixed
    // outside them. At 475 the share is (475 - 400) / 150 = 0.5, which gives z -175 between -190
    // and -160, and 98 degrees between 93 and 103. The camera goes two thirds of the way to the
    // lane: 100 gives 66.6667.
    const Case cases[] = {
        {"slow", 0, 300, 0, -190, 93},
        {"base speed", 0, 400, 0, -190, 93},
        {"half way", 0, 475, 0, -175, 98},
        {"top speed", 0, 550, 0, -160, 103},
        {"beyond top", 0, 700, 0, -160, 103},
        {"right lane", 100, 400, 66.6667f, -190, 93},
        {"left lane", -100, 550, -66.6667f, -160, 103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& runner = runnerAt(c.x, c.speed);
        w.camera->setup(&runner);
        // No time passes, yet the full framing is expected, so a newly set target is not
        // approached gradually.
        w.camera->update(0);
        const auto& cam = w.scene.camera();
        EXPECT_NEAR(cam.position().x, c.cameraX, 1e-3);
        EXPECT_NEAR(cam.position().y, 180, 1e-4);
        EXPECT_NEAR(cam.position().z, c.cameraZ, 1e-3);
        EXPECT_NEAR(cam.fieldOfViewDegrees(), c.fov, 1e-4);
    }
}

TEST(CCamera, RunnerNearTheLowerMiddleAndLaneChangesShiftTheLook) {
    ViewWorld w;
    const glm::vec2 screen(640, 960);
    // Lies left of the screen, so the first lane passes the ordering check below.
    float previousX = -1;
    for (double x : {-100.0, 0.0, 100.0}) {
        SCOPED_TRACE(x);
        Player& runner = runnerAt(x, 400);
        w.camera->setup(&runner);
        w.camera->update(0);
        auto feet = w.scene.camera().project({float(x), 0, 0}, screen);
        ASSERT_TRUE(feet.has_value());
        EXPECT_GT(feet->y, screen.y * 0.6f);  // lower part of the screen
        EXPECT_LT(feet->y, screen.y);
        // The screen is 640 wide, so the feet may be at most 128 from the centre at 320.
        EXPECT_NEAR(feet->x, screen.x / 2, screen.x * 0.2f);  // near the middle
        EXPECT_GT(feet->x, previousX);                        // lane +1 is screen-right
        previousX = feet->x;
    }
}

TEST(CCamera, TargetWithoutAViewLeavesTheCameraAlone) {
    // With no asset folder the runner gets no view, and the update must then leave the position as
    // it was.
    ViewWorld w("/nonexistent-assets");
    Player& runner = runnerAt(100, 550);
    w.camera->setup(&runner);
    const auto before = w.scene.camera().position();
    w.camera->update(0);
    EXPECT_EQ(w.scene.camera().position(), before);
}

TEST(CCamera, MenuPositionKeepsTheTarget) {
    ViewWorld w;
    Player& runner = runnerAt(0, 400);
    w.camera->setup(&runner);
    // The menu position reaches the scene camera at once, without an update, and the runner stays
    // the target.
    w.camera->setMenuPosition();
    EXPECT_EQ(w.camera->target(), &runner);
    EXPECT_EQ(w.scene.camera().position(), glm::vec3(30, 75, -100));
}

}
}
