#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

namespace platform::scene::detail {

// Bounds-checked reads of glTF accessors. Each answers an empty string on success or what is
// wrong with the accessor (index, type, view or buffer out of range, a float that is not
// finite); `out` gets count x `components` values. Sparse accessors are not supported.

// Floats; integer data is scaled to [0, 1] or [-1, 1] when the accessor is normalised or
// `forceNormalised` (texture coordinates and weights must be).
std::string readFloats(const tinygltf::Model& model, int accessor, int components, bool forceNormalised,
                       std::vector<float>& out);
// Unsigned integers (indices, joints).
std::string readUints(const tinygltf::Model& model, int accessor, int components, std::vector<std::uint32_t>& out);

}
