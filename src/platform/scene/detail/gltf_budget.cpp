// What a model's JSON chunk asks the loader to build, measured before tinygltf reads it:
// tinygltf makes a large struct per list entry and the sampler copies every key of every
// channel, so a small file can name far more than it holds.
#include <algorithm>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/detail/gltf_parts.hpp"

namespace platform::scene::detail {

namespace {

using nlohmann::json;

// The game's models hold at most some 200 entries per list, 19 animation channels and
// 100,000 key numbers; these leave room for models many times as rich.
constexpr std::size_t kMaxListEntries = 4096;
constexpr std::size_t kMaxAllEntries = 16384;
constexpr std::size_t kMaxChannels = 1024;
constexpr double kMaxKeyNumbers = 4'000'000;

const char* const kLists[] = {"accessors", "animations", "buffers",  "bufferViews", "cameras", "images",  "materials",
                              "meshes",    "nodes",      "samplers", "scenes",      "skins",   "textures"};

const json* listAt(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

// An accessor's element count, or 0 when the accessor is not there (the model check
// refuses that later).
double accessorCount(const json* accessors, const json& index) {
    if (!accessors || !index.is_number_unsigned() || index.get<std::uint64_t>() >= accessors->size()) return 0;
    const json& accessor = (*accessors)[index.get<std::size_t>()];
    if (!accessor.is_object()) return 0;
    auto count = accessor.find("count");
    return count != accessor.end() && count->is_number() ? std::max(0.0, count->get<double>()) : 0;
}

}

std::string budgetError(std::string_view chunk) {
    const json root = json::parse(chunk.begin(), chunk.end(), nullptr, false);
    if (!root.is_object()) return {};  // not a glTF document: the parser says why
    std::size_t entries = 0;
    for (const char* name : kLists) {
        const json* list = listAt(root, name);
        if (!list) continue;
        if (list->size() > kMaxListEntries) {
            return "the model lists " + std::to_string(list->size()) + " " + name + " (at most " +
                   std::to_string(kMaxListEntries) + ")";
        }
        entries += list->size();
    }
    if (const json* meshes = listAt(root, "meshes")) {
        for (const json& mesh : *meshes) {
            if (const json* primitives = listAt(mesh, "primitives")) entries += primitives->size();
        }
    }
    // Every channel samples its own copy of its sampler's keys: times, and values of up to
    // four numbers each (a spline's output holds three per key).
    const json* accessors = listAt(root, "accessors");
    std::size_t channels = 0;
    double keyNumbers = 0;
    if (const json* animations = listAt(root, "animations")) {
        for (const json& animation : *animations) {
            const json* samplers = listAt(animation, "samplers");
            const json* list = listAt(animation, "channels");
            if (samplers) entries += samplers->size();
            if (!list) continue;
            channels += list->size();
            if (channels > kMaxChannels) return "more than " + std::to_string(kMaxChannels) + " animation channels";
            for (const json& channel : *list) {
                if (!samplers || !channel.is_object()) continue;
                auto sampler = channel.find("sampler");
                if (sampler == channel.end() || !sampler->is_number_unsigned() ||
                    sampler->get<std::uint64_t>() >= samplers->size()) {
                    continue;
                }
                const json& s = (*samplers)[sampler->get<std::size_t>()];
                if (!s.is_object()) continue;
                if (auto in = s.find("input"); in != s.end()) keyNumbers += accessorCount(accessors, *in);
                if (auto out = s.find("output"); out != s.end()) keyNumbers += 4 * accessorCount(accessors, *out);
                if (keyNumbers > kMaxKeyNumbers) return "the model's animation channels hold too many keys";
            }
        }
    }
    entries += channels;
    if (entries > kMaxAllEntries) {
        return "the model lists " + std::to_string(entries) + " entries (at most " + std::to_string(kMaxAllEntries) +
               ")";
    }
    return {};
}

}
