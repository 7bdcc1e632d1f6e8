#pragma once

namespace platform::scene {
class Camera;
}

namespace game {

class Player;
struct RunTuning;

// The chase camera (G.ccamera): a fixed framing for the menu and, during a run, a view from
// behind and above the runner that comes closer and widens as the runner speeds up. Made
// once per boot on the scene's camera (not owned); the run loop calls setup() when a run
// starts and update() every tick after the map update. Headless runs keep the registry's null
// form, which moves no camera and follows no one.
class CCamera {
public:
    static constexpr double ALTITUDE = 180;
    static constexpr double LOOK_ALTITUDE = 110;
    static constexpr double DISTANCE_MIN = 160;
    static constexpr double DISTANCE_MAX = 190;
    static constexpr int FOV_MODE = 1;  // vertical
    static constexpr double FOV_MIN = 93;
    static constexpr double FOV_MAX = 103;

    // The far plane: the configuration's cameraFarLow (3000 shipped) below quality level 2,
    // else cameraFarHigh (5000 shipped), from the set-up's reading of the configuration.
    static double farPlane(int qualityLevel, const RunTuning& tuning);

    // Sets the far plane once and takes the default position.
    CCamera(platform::scene::Camera& camera, double farPlane);
    virtual ~CCamera() = default;
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    // Behind the pitch's origin, looking along +z slightly down.
    virtual void setDefaultPosition();
    // Follows `target` (not owned) from now on, from the default position.
    virtual void setup(Player* target);
    // The showcase framing; the target is kept.
    virtual void setMenuPosition();
    // The chase step; `elapsed` is not needed (the camera is placed, not moved over time).
    virtual void update(double elapsed);

    platform::scene::Camera& camera() { return m_camera; }
    Player* target() const { return m_target; }

protected:
    struct Idle {};
    // The null form's: leaves the camera as it is.
    CCamera(platform::scene::Camera& camera, Idle) : m_camera(camera) {}

private:
    platform::scene::Camera& m_camera;
    Player* m_target = nullptr;
};

}
