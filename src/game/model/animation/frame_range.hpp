#pragma once
#include <span>
#include <string_view>

namespace game {

// One named frame range of a character model: the frames it spans and its own speed factor.
// Frames play at 60 per game second times the range's speed and the animator's own factor.
struct FrameRange {
    std::string_view name;
    double first;
    double last;
    double speed;
};

// The ranges of each animated model, as the models are authored. The tables are fixed for the
// game's life, so animators keep pointers into them.
struct AnimationRanges {
    // The footballer model shared by the runner, defenders, referees, invaders and bearers.
    static std::span<const FrameRange> player();
    // The detailed showcase footballer of the menu.
    static std::span<const FrameRange> playerShop();
    // The goal's net.
    static std::span<const FrameRange> goal();
    // The stretcher's back bearer, who carries the stretcher; the element's state "stretcher"
    // is his loop (the view poses the front bearer with "stretcher_front" beside it).
    static std::span<const FrameRange> stretcher();

    // The range of that name in a table, or null.
    static const FrameRange* find(std::span<const FrameRange> table, std::string_view name);
};

}
