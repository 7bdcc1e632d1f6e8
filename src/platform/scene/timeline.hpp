#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::scene {

// A model's one animation, sampled once at load into whole frames at 60 frames a second
// (frame f is time f / 60 s of the file's animation). Posing picks a frame's values as they
// are, with no blending between frames, the way the characters were authored to be shown.
// Shared, read-only, by every clone of the model.
struct Timeline {
    static constexpr double kFramesPerSecond = 60.0;

    // The sampled values of one animated node; an array is empty when the file leaves that
    // part of the node alone, else it holds one value per frame.
    struct Track {
        std::uint32_t target = 0;  // index into the model's list of animated nodes
        std::vector<glm::vec3> translations;
        std::vector<glm::quat> rotations;
        std::vector<glm::vec3> scales;
    };

    std::uint32_t frameCount = 0;
    std::vector<Track> tracks;
};

}
