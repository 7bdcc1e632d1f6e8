#pragma once
#include <memory>
#include <span>
#include <string>

#include "platform/scene/load_result.hpp"

namespace platform::scene {

class Mesh;

// Merges static meshes into one new mesh with one sub-mesh per material, so a strip of
// pitch tiles costs one draw per material instead of one per tile and material. Each
// source's vertices are placed by its matrix up to the root of its own tree (a copy of a
// model that is not in the scene, moved tile by tile). Materials count as one when they show
// the same texture with the same colour, alpha and sides (copies of one model do). The
// sources are left as they were; skinned meshes cannot be merged.
LoadResult<std::unique_ptr<Mesh>> mergeMeshes(std::string name, std::span<const Mesh* const> sources);

}
