#pragma once
#include "platform/signals/signal.hpp"

namespace game {

// What the run asks of the 3D scene: its per-tick "update" event and its global speed factor
// (0 freezes the world, 1 normally, 0.6 during the winning shot). Headless runs, tests and
// benches use it as is; the 3D glue dispatches `signalUpdate` from the scene's engine tick and
// pushes `frameSpeed` into the scene's animated nodes.
class RunScene {
public:
    RunScene() = default;
    RunScene(const RunScene&) = delete;
    RunScene& operator=(const RunScene&) = delete;

    platform::Signal<> signalUpdate;
    double frameSpeed = 1;
};

}
