/*
 * Turns one glTF accessor into a flat array of floats or 32-bit unsigned integers. Both readers
 * first pass the index to locate, which checks the chain from accessor to buffer view to buffer
 * and fills a View; then they step over the raw bytes and let component convert each number. The
 * loops do no bounds checks of their own, so they rely on locate having succeeded. `out` is
 * resized rather than appended to, so a caller can reuse one vector for many reads.
 */
#include "platform/scene/detail/gltf_accessor.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <tiny_gltf.h>

namespace platform::scene::detail {

namespace {

// Counts elements, not numbers: a 4x4 matrix is one element but sixteen floats.
constexpr std::size_t kMaxElements = 1u << 24;

// Where checked elements lie. `data` points into the model's own buffer, so a View must not
// outlive the model or a change to that buffer; `stride` is in bytes.
struct View {
    const std::uint8_t* data = nullptr;
    std::size_t count = 0;
    std::size_t stride = 0;
    int componentType = 0;
    bool normalised = false;
};

// Writes `view` only after every test has passed; on an error it keeps its defaults.
std::string locate(const tinygltf::Model& model, int index, int components, View& view) {
    if (index < 0 || std::size_t(index) >= model.accessors.size())
        return "accessor " + std::to_string(index) + " missing";
    const auto& a = model.accessors[std::size_t(index)];
    const std::string what = "accessor " + std::to_string(index);
    if (a.sparse.isSparse) return what + " is sparse";
    if (tinygltf::GetNumComponentsInType(std::uint32_t(a.type)) != components) return what + " has the wrong type";
    int componentSize = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType));
    if (componentSize <= 0) return what + " has an unknown component type";
    if (a.count > kMaxElements) return what + " is too long";
    if (a.bufferView < 0 || std::size_t(a.bufferView) >= model.bufferViews.size()) return what + " has no buffer view";
    const auto& bv = model.bufferViews[std::size_t(a.bufferView)];
    if (bv.buffer < 0 || std::size_t(bv.buffer) >= model.buffers.size()) return what + " has no buffer";
    const auto& buffer = model.buffers[std::size_t(bv.buffer)].data;
    const std::size_t elementSize = std::size_t(componentSize) * std::size_t(components);
    // A byteStride of 0 means tightly packed, so three floats step by 3 * 4 = 12 bytes.
    const std::size_t stride = bv.byteStride ? bv.byteStride : elementSize;
    if (stride < elementSize) return what + " has a stride shorter than its element";
    // Subtracting avoids a sum of offset and length that could wrap round and pass; the first test
    // keeps the subtraction from going below zero.
    if (bv.byteOffset > buffer.size() || bv.byteLength > buffer.size() - bv.byteOffset)
        return what + ": buffer view past the end of its buffer";
    if (a.count > 0) {
        // The last element needs its own size, not a whole stride: offset 12, stride 32 and ten
        // elements of 12 bytes need 12 + 288 + 12 = 312 bytes. With no elements, count - 1 would
        // wrap, hence the guard.
        std::size_t needed = a.byteOffset + stride * (a.count - 1) + elementSize;
        if (a.byteOffset > bv.byteLength || needed > bv.byteLength) return what + " reads past its buffer view";
    }
    view.data = buffer.data() + bv.byteOffset + a.byteOffset;
    view.count = a.count;
    view.stride = stride;
    view.componentType = a.componentType;
    view.normalised = a.normalized;
    return {};
}

template <class T>
T load(const std::uint8_t* p) {
    T value;
    // The bytes may not be aligned for T, so they are copied instead of read through a cast
    // pointer.
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Returns a double because it holds every 32-bit unsigned integer exactly, which readUints needs
// when it casts back; a float would round above 16,777,216.
double component(const std::uint8_t* p, int type, bool normalise) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return load<float>(p);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalise ? p[0] / 255.0 : p[0];
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            // -128 / 127 is about -1.008, so the low end is clamped to -1.
            return normalise ? std::max(load<std::int8_t>(p) / 127.0, -1.0) : load<std::int8_t>(p);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return normalise ? load<std::uint16_t>(p) / 65535.0 : load<std::uint16_t>(p);
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return normalise ? std::max(load<std::int16_t>(p) / 32767.0, -1.0) : load<std::int16_t>(p);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return load<std::uint32_t>(p);
        default: return 0;
    }
}

}

// The finite check runs after the copy, so on that error `out` already holds the rejected numbers.
std::string readFloats(const tinygltf::Model& model, int accessor, int components, bool forceNormalised,
                       std::vector<float>& out) {
    View view;
    if (auto error = locate(model, accessor, components, view); !error.empty()) return error;
    if (view.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT ||
        view.componentType == TINYGLTF_COMPONENT_TYPE_DOUBLE)
        return "accessor " + std::to_string(accessor) + " is not float data";
    // Float data comes out the same either way; a byte of 128 becomes 128 / 255, about 0.502, when
    // normalised and 128 when not.
    const bool normalise = view.normalised || forceNormalised;
    const int size = tinygltf::GetComponentSizeInBytes(std::uint32_t(view.componentType));
    out.resize(view.count * std::size_t(components));
    for (std::size_t i = 0; i < view.count; ++i)
        for (int c = 0; c < components; ++c)
            out[i * std::size_t(components) + std::size_t(c)] =
                float(component(view.data + i * view.stride + std::size_t(c * size), view.componentType, normalise));
    // NaN or infinity would reach placements, bounds and sampling; no model needs them.
    for (float v : out)
        if (!std::isfinite(v)) return "accessor " + std::to_string(accessor) + " holds a number that is not finite";
    return {};
}

// Passes false for normalising even if the accessor asks for it, since an index of 255 would
// otherwise become 1.
std::string readUints(const tinygltf::Model& model, int accessor, int components, std::vector<std::uint32_t>& out) {
    View view;
    if (auto error = locate(model, accessor, components, view); !error.empty()) return error;
    const int type = view.componentType;
    if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        return "accessor " + std::to_string(accessor) + " is not unsigned integer data";
    const int size = tinygltf::GetComponentSizeInBytes(std::uint32_t(type));
    out.resize(view.count * std::size_t(components));
    for (std::size_t i = 0; i < view.count; ++i)
        for (int c = 0; c < components; ++c)
            out[i * std::size_t(components) + std::size_t(c)] =
                std::uint32_t(component(view.data + i * view.stride + std::size_t(c * size), type, false));
    return {};
}

}
