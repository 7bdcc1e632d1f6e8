/*
 * Frames the scene's camera for the menu and keeps it behind the runner during a run. The runner's
 * speed becomes a factor from 0 to 1 that sets both the distance and the field of view. Each
 * update changes only x, z and the field of view, so height and direction stay as the last framing
 * set them; a run must therefore begin with setup().
 */
#include "game/controller/c_camera.hpp"

#include <algorithm>

#include "game/c.hpp"
#include "game/model/map/elements/player.hpp"
#include "game/model/run_tuning.hpp"
#include "game/view/map/v_element.hpp"
#include "platform/scene/camera.hpp"
#include "platform/scene/scene_node.hpp"

namespace game {

double CCamera::farPlane(int qualityLevel, const RunTuning& tuning) {
    return qualityLevel < 2 ? tuning.cameraFarLow : tuning.cameraFarHigh;
}

CCamera::CCamera(platform::scene::Camera& camera, double farPlane) : m_camera(camera) {
    m_camera.setFarPlane(float(farPlane));
    setDefaultPosition();
}

void CCamera::setDefaultPosition() {
    m_camera.setPosition({0.0f, float(ALTITUDE), float(-DISTANCE_MAX)});
    m_camera.lookAt({0.0f, float(LOOK_ALTITUDE), 0.0f});
    m_camera.setFieldOfViewDegrees(float(FOV_MIN));
}

void CCamera::setup(Player* target) {
    m_target = target;
    setDefaultPosition();
}

void CCamera::setMenuPosition() {
    m_camera.setPosition({30.0f, 75.0f, -100.0f});
    m_camera.lookAt({-60.0f, 50.0f, 50.0f});
    m_camera.setFieldOfViewDegrees(float(FOV_MIN));
}

void CCamera::update(double elapsed) {
    (void)elapsed;
    if (!m_target) return;
    // The null view (a runner whose model is missing) has no node to follow.
    auto* view = dynamic_cast<VElement*>(m_target->view);
    if (!view) return;
    // At speed 475 t is 75 / 150 = 0.5, which gives a distance of 175 and a field of view of 98
    // degrees. Above 550 t stays at 1.
    const double t = std::clamp(
        (m_target->speed - C::RUNNING_MIN_SPEED) / double(C::RUNNING_MAX_SPEED - C::RUNNING_MIN_SPEED), 0.0, 1.0);
    const double distance = DISTANCE_MAX + t * (DISTANCE_MIN - DISTANCE_MAX);
    const auto& node = view->pivot().position();
    // Two thirds of the lane: the runner drifts off centre on a lane change, so it shows.
    m_camera.setX(float(node.x * 2 / 3));
    m_camera.setZ(float(node.z - distance));
    m_camera.setFieldOfViewDegrees(float(FOV_MIN + t * (FOV_MAX - FOV_MIN)));
}

}
