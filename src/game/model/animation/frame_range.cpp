/*
 * Holds the frame ranges of the animated models as constant tables and lends them out as spans, so
 * nothing is copied. An Animator receives one table, looks a name up in it with find() at each
 * play, and then reads the bounds and speed through the returned pointer while it advances.
 */
#include "game/model/animation/frame_range.hpp"

#include <array>

namespace game {

namespace {

// Frame numbers as the footballer model is keyed. Some ranges overlap on purpose: "tacle_end"
// is the tail of "tacle", "victory" starts inside the running range.
constexpr std::array<FrameRange, 31> kPlayer = {{
    {"fail_2_begin", 1, 40, 1},
    {"fail_2_loop", 40, 75, 0.5},
    {"fail_2_end", 75, 100, 0.8},
    {"fail_3_begin", 100, 139, 0.7},
    {"tacle", 142, 191, 1},
    {"tacle_end", 173, 191, 1},
    {"goal_defense", 193, 232, 1},
    {"idle_loop", 236, 266, 0.5},
    {"idle_sneeze", 266, 347, 1},
    {"pas_chasses", 347, 370, 1},
    {"jump_salto", 370, 413, 0.9},
    {"sprint", 447, 471, 1},
    {"jump_1", 471, 498, 0.6},
    {"jump_2", 500, 526, 0.6},
    {"jump_3", 526, 551, 0.6},
    {"wall", 551, 591, 0.8},
    {"stretcher_back", 592, 611, 0.5},
    {"stretcher_front", 611, 629, 0.2},
    {"streaker", 630, 652, 0.6},
    {"wounded", 652, 682, 0.3},
    {"stretcher_down_back", 684, 694, 0.5},
    {"stretcher_bottom_back", 694, 694, 0.5},
    {"stretcher_up_back", 694, 703, 0.4},
    {"stretcher_down_front", 703, 713, 0.5},
    {"stretcher_bottom_front", 713, 713, 0.5},
    {"stretcher_up_front", 713, 722, 0.4},
    {"run_loop", 722, 769, 1},
    {"victory", 719, 845, 1},
    {"referee_loop", 845, 961, 1},
    {"victory_shoot", 968, 1118, 1},
    {"goal_fail", 1118, 1227, 1},
}};

// "juggle" covers 93 to 135 in one piece, while its start, loop and end entries cut the same
// stretch at 101 and 128. Move a cut in both neighbours, or the parts no longer join.
constexpr std::array<FrameRange, 6> kPlayerShop = {{
    {"idle_loop", 0, 30, 0.5},
    {"world_tour", 31, 94, 0.5},
    {"juggle", 93, 135, 0.5},
    {"juggle_start", 93, 101, 0.5},
    {"juggle_loop", 101, 128, 0.5},
    {"juggle_end", 128, 135, 0.5},
}};

constexpr std::array<FrameRange, 1> kGoal = {{{"goal", 0, 51, 1}}};

// Repeats the frames and speed of "stretcher_back" in the player table, so a change to one belongs
// in both.
constexpr std::array<FrameRange, 1> kStretcher = {{{"stretcher", 592, 611, 0.5}}};

}

std::span<const FrameRange> AnimationRanges::player() { return kPlayer; }
std::span<const FrameRange> AnimationRanges::playerShop() { return kPlayerShop; }
std::span<const FrameRange> AnimationRanges::goal() { return kGoal; }
std::span<const FrameRange> AnimationRanges::stretcher() { return kStretcher; }

// The match is exact and case-sensitive, and the first entry wins if a name is repeated.
// Animator::play takes null as a name that starts nothing.
const FrameRange* AnimationRanges::find(std::span<const FrameRange> table, std::string_view name) {
    // Iterates by reference because the address of the entry is returned; a copy would be gone
    // after the loop.
    for (const auto& range : table) {
        if (range.name == name) return &range;
    }
    return nullptr;
}

}
