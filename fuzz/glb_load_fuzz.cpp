// Feeds arbitrary bytes to the glTF binary loader, as a corrupt or replaced model file would.
// Beyond "never crash": a load either gives a model or an error naming the problem, never
// both or neither, and a model's timeline and tree can be walked.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/scene/gltf_loader.hpp"
#include "platform/scene/scene_node.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto loaded = platform::scene::loadGlb(std::span(data, size), "fuzz");
    if (loaded.ok() != (loaded.value != nullptr)) __builtin_trap();
    if (!loaded.ok()) {
        if (loaded.error.empty()) __builtin_trap();
        return 0;
    }
    platform::scene::SceneNode& root = *loaded.value;
    if (root.frameCount() > 0) root.poseAtFrame(double(root.frameCount() - 1));
    return 0;
}
