#pragma once

namespace platform::scene {
class Scene;
}

namespace game {

class ModelCache;

// What every 3D view of the run shares: the scene its nodes go into, the loaded models, and
// the game seconds of the tick being drawn (the pitch view stores it before it updates the
// element views; floating props spin by it). Not owned by the views; outlives them.
struct ViewContext {
    platform::scene::Scene& scene;
    ModelCache& models;
    double elapsed = 0;
};

}
