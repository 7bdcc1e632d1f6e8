#pragma once

namespace game {

class Element;

// The chase camera as the run loop calls it (G.ccamera). The camera's class derives from it;
// this base does nothing, for headless runs.
class CCamera {
public:
    CCamera() = default;
    virtual ~CCamera() = default;
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    // Follows that element (not owned).
    virtual void setTarget(Element* target) { (void)target; }
    // One tick, `elapsed` game seconds.
    virtual void update(double elapsed) { (void)elapsed; }
};

}  // namespace game
