/*
 * Runs one frame of the scene: updates first, then the draw callbacks around building and
 * rendering the draw list. frame() takes a snapshot of the meshes with collectMeshes() and asks
 * stillHere() before each callback on one. runUpdates() turns the clock into update steps and
 * carries unused time over in m_lagMs.
 */
#include "platform/scene/scene.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/mesh.hpp"
#include "platform/scene/scene_renderer.hpp"
#include "platform/scene/sky_box.hpp"

namespace platform::scene {

Scene::Scene(SceneRenderer& renderer) : m_renderer(renderer) {}

Scene::~Scene() = default;

void Scene::setSkyBox(std::unique_ptr<SkyBox> sky) { m_sky = std::move(sky); }

void Scene::setFixedStepMs(double ms) {
    // A step of zero would use up no lag and an infinite one would not come due, so such values
    // leave the old step.
    if (ms > 0 && std::isfinite(ms)) m_fixedStepMs = ms;
}

void Scene::setViewport(int x, int y, int width, int height) {
    m_viewport = {x, y, std::max(width, 1), std::max(height, 1)};
}

void Scene::frame(double nowMs) {
    if (m_stopped) return;
    runUpdates(nowMs);
    signalBeforeDraw.dispatch();

    m_meshes.clear();
    collectMeshes(m_root);
    // Callbacks may add or remove meshes: the list is a snapshot, checked for the dead.
    for (const auto& ref : m_meshes)
        if (stillHere(ref)) ref.mesh->signalBeforeDraw.dispatch(*ref.mesh);

    m_renderer.render(m_builder.build(m_root, m_camera, m_viewport, m_clearColour, m_sky.get()));
    ++m_renderedFrames;

    for (const auto& ref : m_meshes)
        if (stillHere(ref)) ref.mesh->signalAfterDraw.dispatch(*ref.mesh);
    m_meshes.clear();
    signalRender.dispatch();
    signalAfterDraw.dispatch();
}

void Scene::runUpdates(double nowMs) {
    if (!m_started) {
        m_started = true;
        m_lastFrameMs = nowMs;
    }
    double elapsed = std::max(0.0, nowMs - m_lastFrameMs);
    m_lastFrameMs = nowMs;
    if (m_stepMode == StepMode::OncePerFrame) {
        m_lagMs = 0;
        signalUpdate.dispatch(elapsed);
        return;
    }
    m_lagMs += elapsed;
    int steps = 0;
    // The small slack keeps rounding from losing a step that is exactly due.
    while (m_lagMs + 1e-9 >= m_fixedStepMs && steps < kMaxCatchUpSteps) {
        m_lagMs = std::max(0.0, m_lagMs - m_fixedStepMs);
        ++steps;
        signalUpdate.dispatch(m_fixedStepMs);
    }
    // With a step of 10 ms and 128 ms of lag, ten steps leave 28 and this keeps 8.
    if (steps == kMaxCatchUpSteps) m_lagMs = std::fmod(m_lagMs, m_fixedStepMs);
}

void Scene::collectMeshes(SceneNode& node) {
    if (Mesh* mesh = node.asMesh()) m_meshes.push_back({mesh, mesh->aliveToken()});
    for (const auto& child : node.children()) collectMeshes(*child);
}

bool Scene::stillHere(const MeshRef& ref) const {
    // The token is read first because the mesh pointer may dangle; a live mesh can still have been
    // moved out of this tree.
    if (!*ref.alive) return false;
    const SceneNode* node = ref.mesh;
    while (node->parent()) node = node->parent();
    return node == &m_root;
}

void Scene::stop() {
    if (m_stopped) return;
    m_stopped = true;
    m_renderer.releaseGpuMemory();
}

}
