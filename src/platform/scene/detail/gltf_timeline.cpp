/*
 * Turns a model's animation channels into tracks with one value per frame. A first pass reads and
 * checks the channels of the animations and finds the latest key time, so the frame and sample
 * limits are settled before any sampling starts. A second pass calls sample for each frame of the
 * channels it keeps and groups the results into one track per target node. The animations are laid
 * over one another from time 0, not placed end to end.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include <tiny_gltf.h>

#include "platform/scene/detail/gltf_accessor.hpp"
#include "platform/scene/detail/gltf_parts.hpp"
#include "platform/scene/timeline.hpp"

namespace platform::scene::detail {

namespace {

// Ten minutes of animation; a longer timeline is a broken file, not a character.
constexpr double kMaxFrames = 36000;
// Sampling costs channels x frames; the player (19 channels over 20 s) needs some 23,000
// samples. Past these a file is refused before anything is sampled.
constexpr std::size_t kMaxChannels = 1024;
// At the full 36,000 frames this leaves room for 55 channels; at 1,024 channels, for 1,953 frames.
constexpr double kMaxSamples = 2'000'000;

// The keys of one channel once checked: at least one key, and exactly width floats in values per
// entry of times. sample indexes on that basis and checks nothing itself.
struct Channel {
    int node;
    std::string path;
    std::vector<float> times;
    std::vector<float> values;  // width floats per key
    int width;
    bool step;
};

// The value of the channel at time t, no extrapolation.
void sample(const Channel& c, double t, float* out) {
    const auto& times = c.times;
    // Finds the first key later than t, so a t that falls exactly on a key takes that key as the
    // lower one.
    auto after = std::upper_bound(times.begin(), times.end(), float(t));
    std::size_t hi = std::size_t(after - times.begin());
    auto key = [&](std::size_t k) { return &c.values[k * std::size_t(c.width)]; };
    // Before the first key its value holds, after the last key the last one does, and a stepped
    // channel keeps the key at or before t.
    if (hi == 0 || hi == times.size() || c.step) {
        std::copy_n(key(hi == 0 ? 0 : hi - 1), c.width, out);
        return;
    }
    std::size_t lo = hi - 1;
    float span = times[hi] - times[lo];
    // Keys at 1.0 s and 3.0 s with t = 1.5 give f = 0.25.
    float f = span > 0 ? float((t - times[lo]) / span) : 0.0f;
    if (c.width == 4) {
        // The file stores x, y, z, w but the constructor takes w first, hence index 3 leads.
        // Blending along the arc keeps the turning speed even between keys, which a per-component
        // blend would not.
        glm::quat a(key(lo)[3], key(lo)[0], key(lo)[1], key(lo)[2]);
        glm::quat b(key(hi)[3], key(hi)[0], key(hi)[1], key(hi)[2]);
        glm::quat q = glm::normalize(glm::slerp(a, b, f));
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
        return;
    }
    for (int i = 0; i < c.width; ++i) out[i] = key(lo)[i] + (key(hi)[i] - key(lo)[i]) * f;
}

}

// Every failure returns before the second pass, so animated is then empty; with no usable channels
// the result is a success holding a timeline without tracks.
LoadResult<std::shared_ptr<Timeline>> buildTimeline(const tinygltf::Model& model, std::vector<int>& animated) {
    using Result = LoadResult<std::shared_ptr<Timeline>>;
    animated.clear();
    std::vector<Channel> channels;
    double lastTime = -1;
    for (const auto& animation : model.animations) {
        const std::string what = "animation \"" + animation.name + "\"";
        for (const auto& ch : animation.channels) {
            if (ch.target_path == "weights") continue;  // no morph targets here
            if (channels.size() == kMaxChannels)
                return Result::failure("more than " + std::to_string(kMaxChannels) + " animation channels");
            // The 3 also covers unknown paths for a moment; the check below refuses those before
            // width is used.
            int width = ch.target_path == "rotation" ? 4 : 3;
            if (ch.target_path != "rotation" && ch.target_path != "translation" && ch.target_path != "scale")
                return Result::failure(what + ": unknown channel path " + ch.target_path);
            if (ch.target_node < 0 || std::size_t(ch.target_node) >= model.nodes.size())
                return Result::failure(what + ": channel without a node");
            if (ch.sampler < 0 || std::size_t(ch.sampler) >= animation.samplers.size())
                return Result::failure(what + ": channel without a sampler");
            const auto& s = animation.samplers[std::size_t(ch.sampler)];
            // Only STEP is singled out: other interpolations, splines included, are blended
            // between their key values.
            Channel c{ch.target_node, ch.target_path, {}, {}, width, s.interpolation == "STEP"};
            if (auto e = readFloats(model, s.input, 1, false, c.times); !e.empty())
                return Result::failure(what + " times: " + e);
            if (auto e = readFloats(model, s.output, width, width == 4, c.values); !e.empty())
                return Result::failure(what + " values: " + e);
            if (c.times.empty()) return Result::failure(what + ": channel without keys");
            if (!std::is_sorted(c.times.begin(), c.times.end()) || !std::isfinite(c.times.back()) ||
                c.times.front() < 0)
                return Result::failure(what + ": key times must be finite, at least 0 and increasing");
            // The declared range of the times is what tools read as the animation's length:
            // keys past it would make the timeline longer than the file says.
            const auto& input = model.accessors[std::size_t(s.input)];
            // The slack of a millisecond absorbs rounding in the declared maximum; an accessor
            // without one skips this check.
            if (input.maxValues.size() == 1 && double(c.times.back()) > input.maxValues[0] + 1e-3)
                return Result::failure(what + ": key times run past the declared end of the animation");
            std::size_t keys = c.times.size();
            if (s.interpolation == "CUBICSPLINE") {
                // In-tangent, value, out-tangent per key; frames are sampled, so keep the value.
                if (c.values.size() != keys * std::size_t(width) * 3)
                    return Result::failure(what + ": bad spline data");
                // For key 2 of a rotation the value starts at float (2 * 3 + 1) * 4 = 28 and moves
                // to float 8.
                std::vector<float> values(keys * std::size_t(width));
                for (std::size_t k = 0; k < keys; ++k)
                    std::copy_n(&c.values[(k * 3 + 1) * std::size_t(width)], width, &values[k * std::size_t(width)]);
                c.values = std::move(values);
            } else if (c.values.size() != keys * std::size_t(width)) {
                return Result::failure(what + ": key and value counts differ");
            }
            lastTime = std::max(lastTime, double(c.times.back()));
            channels.push_back(std::move(c));
        }
    }
    auto timeline = std::make_shared<Timeline>();
    if (channels.empty()) return Result::success(std::move(timeline));
    // Frame 0 counts too: a last key at 0.5 s gives 30 + 1 = 31 frames. The 1e-6 rescues a product
    // that lands just under a whole number. The count stays a double until the limits have passed,
    // so a huge time cannot overflow the integer.
    double frames = std::floor(lastTime * Timeline::kFramesPerSecond + 1e-6) + 1;
    if (frames > kMaxFrames) return Result::failure("animation longer than ten minutes");
    if (frames * double(channels.size()) > kMaxSamples)
        return Result::failure("animation of " + std::to_string(channels.size()) + " channels over " +
                               std::to_string(std::uint64_t(frames)) + " frames is too long to sample");
    timeline->frameCount = std::uint32_t(frames);

    std::map<int, std::size_t> trackOf;
    for (const Channel& c : channels) {
        // Tracks and animated grow together, so a track's position is also the position of its
        // node in animated.
        auto [it, added] = trackOf.try_emplace(c.node, timeline->tracks.size());
        if (added) {
            timeline->tracks.push_back({std::uint32_t(animated.size()), {}, {}, {}});
            animated.push_back(c.node);
        }
        auto& track = timeline->tracks[it->second];
        // When two animations drive the same part of a node, the first one listed wins.
        const bool taken = (c.path == "translation" && !track.translations.empty()) ||
                           (c.path == "scale" && !track.scales.empty()) ||
                           (c.path == "rotation" && !track.rotations.empty());
        // Emptiness is a valid test here because frameCount is at least 1, so a part that was
        // sampled has entries.
        if (taken) continue;
        float v[4];
        // A part that is driven gets exactly frameCount entries; one without a channel stays
        // empty.
        for (std::uint32_t f = 0; f < timeline->frameCount; ++f) {
            sample(c, f / Timeline::kFramesPerSecond, v);
            if (c.path == "translation") track.translations.emplace_back(v[0], v[1], v[2]);
            else if (c.path == "scale") track.scales.emplace_back(v[0], v[1], v[2]);
            else track.rotations.emplace_back(v[3], v[0], v[1], v[2]);
        }
    }
    return Result::success(std::move(timeline));
}

}
