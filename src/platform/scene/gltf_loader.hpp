#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/scene/load_result.hpp"

namespace platform::scene {

class SceneNode;

// Loads a model from a glTF 2.0 binary (.glb) into a node tree under a root named `name`:
// the file's scene nodes become children of the root (meshes as Mesh nodes, with their
// unlit materials and embedded textures), skins become Mesh joints, and every animation
// channel is sampled into the root's one timeline at 60 frames a second.
// The file must be self-contained (no external buffers or pictures). Anything missing,
// truncated or inconsistent is an error result naming the problem; nothing is half-built.
LoadResult<std::unique_ptr<SceneNode>> loadGlb(std::span<const std::uint8_t> bytes, const std::string& name);
LoadResult<std::unique_ptr<SceneNode>> loadGlbFile(const std::string& path, const std::string& name);

}
