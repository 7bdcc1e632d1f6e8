#pragma once
#include <vector>

namespace game {

class Element;
class MainPlayer;

// The one pass that decides what the runner meets: collects tokens and power-ups, starts the
// goal approach and the shot, awards tackle and high-jump points, and makes the runner fall.
// Run by the run loop every tick of a run, after the map update, the camera and the streamer.
// Stateless: what it remembers is written into the elements (caught, tackled, jumped over).
//
// Elements are matched by exact class. Per overlapping element, in list order:
//   boots and more than 70 above it  -> high-jump points once (obstacles and characters only)
//   within 100 of its height         -> the rule of its class
// and after the last one the fall (when any rule asked for one; the last one decides).
class CCollisions {
public:
    // Frames of the slide ("tacle") during which the runner is protected and tackles.
    static constexpr unsigned kSlideFirstFrame = 5;
    static constexpr unsigned kSlideLastFrame = 31;
    static constexpr double kHighJumpHeight = 70;
    static constexpr double kReachHeight = 100;
    static constexpr double kLowHeight = 10;
    static constexpr double kShootDistance = 500;
    // A protected slide passes under a stretcher only this near its middle.
    static constexpr double kStretcherMiddle = 80;

    static void update(MainPlayer& mainplayer, const std::vector<Element*>& elements);
};

}
