#include "platform/scene/camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform::scene {

void Camera::lookAt(const glm::vec3& target) {
    glm::vec3 dir = target - m_position;
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // quatLookAtLH aims +z along dir, which is the game's "forward".
    glm::vec3 up = std::abs(dir.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    m_orientation = glm::quatLookAtLH(dir, up);
}

glm::vec3 Camera::forward() const { return m_orientation * glm::vec3(0, 0, 1); }

void Camera::setFieldOfViewDegrees(float degrees) {
    if (std::isfinite(degrees)) m_fovDegrees = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::setFarPlane(float far) {
    if (std::isfinite(far)) m_far = std::max(far, m_near * 2.0f);
}

glm::mat4 Camera::viewMatrix() const {
    glm::vec3 up = m_orientation * glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAtRH(m_position, m_position + forward(), up);
    // A right-handed view looking down +z with y up puts +x on the left of the screen, but the
    // game's lane +1 (x = +100) is on the player's right. Mirroring x in eye space keeps the
    // game's numbers as they are; the renderer flips the front-face winding to match.
    return glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * view;
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1.0f;
    return glm::perspectiveRH_NO(glm::radians(m_fovDegrees), aspect, m_near, m_far);
}

std::optional<glm::vec2> Camera::project(const glm::vec3& point, const glm::vec2& viewportSize) const {
    glm::vec4 clip = viewProjection(viewportSize.x / viewportSize.y) * glm::vec4(point, 1.0f);
    if (clip.w <= 0) return std::nullopt;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec2((ndc.x + 1) * 0.5f * viewportSize.x, (1 - ndc.y) * 0.5f * viewportSize.y);
}

}
