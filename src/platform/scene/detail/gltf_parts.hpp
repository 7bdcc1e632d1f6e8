#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/load_result.hpp"

namespace tinygltf {
class Model;
}

namespace platform::scene {
struct Geometry;
struct Skin;
struct Timeline;
}

namespace platform::scene::detail {

// The pieces of a glTF model the loader turns into our types, each checked on the way.

// "" when the JSON chunk `chunk` (already checked as JSON) asks for no more than a game model
// needs: entries per list and in all, animation channels and the keys they sample; else what
// it asks for too much of.
std::string budgetError(std::string_view chunk);

// "" when the parsed model may be built: every index in range, every buffer view inside its
// buffer, finite placements and colours, known interpolations, no external files and no
// required extension the loader lacks; else what is wrong.
std::string checkModel(const tinygltf::Model& model);
// "" when buffer view `view` exists and lies inside its buffer.
std::string viewError(const tinygltf::Model& model, int view);

// All primitives of mesh `mesh` as one geometry, one sub-mesh per primitive (in order);
// `materials` gets each primitive's material index (-1 for none).
LoadResult<std::shared_ptr<Geometry>> buildGeometry(const tinygltf::Model& model, int mesh,
                                                    std::vector<int>& materials);

// Joint names and inverse bind matrices of skin `skin`.
LoadResult<std::shared_ptr<Skin>> buildSkin(const tinygltf::Model& model, int skin);

// Every translation, rotation and scale channel of every animation, sampled at 60 frames a
// second. `animated` gets the glTF node index of each track's target, in track order.
LoadResult<std::shared_ptr<Timeline>> buildTimeline(const tinygltf::Model& model, std::vector<int>& animated);

}
