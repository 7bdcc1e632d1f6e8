#pragma once
#include "lib/promise/promise.hpp"

namespace platform::scene {
class Scene;
}

namespace game {

// The 3D scene glue as the run loop calls it (G.c3d): the run assets, loaded and warmed up once
// per boot, and the menu scene. The glue's class derives from it. This base is what a headless
// run needs: the assets are there at once, and the menu scene only clears the pitch.
class C3D {
public:
    C3D() = default;
    virtual ~C3D() = default;
    C3D(const C3D&) = delete;
    C3D& operator=(const C3D&) = delete;

    // The same promise for every call of a boot.
    virtual lib::Promise loadRun() { return lib::Promise::resolvedWith(true); }
    // Map reset, camera to its menu place, the world resumed at speed factor 1, the showcase
    // player. The headless base resets the map and the run loop's speed.
    virtual void initMenuScene();
    // The 3D scene the run stands in; none headless.
    virtual const platform::scene::Scene* scene() const { return nullptr; }
};

}
