#pragma once

namespace platform {

// Easing curves: each maps the linear progress of a pass (0..1) to the eased one.
// QuadOut is the library default, the gentle slow-down every fade uses unless told otherwise.
enum class Ease {
    Linear,
    QuadOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
};

// Eased progress for `t` in 0..1; ease(0) = 0 and ease(1) = 1 for every curve
// (back and elastic overshoot in between).
double applyEase(Ease ease, double t);

}
