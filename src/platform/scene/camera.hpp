#pragma once
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::scene {

// The scene's one camera, in game coordinates (x across the pitch, y up, z along the run).
// lookAt() aims it once; moving it afterwards slides it without turning, which is how the
// chase view follows the runner. The field of view is vertical.
class Camera {
public:
    static constexpr float kDefaultNear = 10.0f;  // close enough for the shop's close-up

    const glm::vec3& position() const { return m_position; }
    void setPosition(const glm::vec3& position) { m_position = position; }
    void setX(float x) { m_position.x = x; }
    void setY(float y) { m_position.y = y; }
    void setZ(float z) { m_position.z = z; }
    // Turns the camera toward `target` from where it stands now, y up.
    void lookAt(const glm::vec3& target);
    glm::vec3 forward() const;

    float fieldOfViewDegrees() const { return m_fovDegrees; }
    void setFieldOfViewDegrees(float degrees);
    float nearPlane() const { return m_near; }
    float farPlane() const { return m_far; }
    void setFarPlane(float far);

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    glm::mat4 viewProjection(float aspect) const { return projectionMatrix(aspect) * viewMatrix(); }
    // True: the view mirrors x, so triangles turn the other way on screen.
    static constexpr bool kMirrorsX = true;

    // Where a point lands in a viewport of the given pixel size (origin top left, y down);
    // empty when the point is behind the camera.
    std::optional<glm::vec2> project(const glm::vec3& point, const glm::vec2& viewportSize) const;

private:
    glm::vec3 m_position{0.0f};
    glm::quat m_orientation{1.0f, 0.0f, 0.0f, 0.0f};  // turns +z (forward) into the view direction
    float m_fovDegrees = 60.0f;
    float m_near = kDefaultNear;
    float m_far = 3000.0f;
};

}
