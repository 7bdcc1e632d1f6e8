/*
 * Turns linear progress into eased progress, choosing a curve by its enum value. Most families are
 * defined by one form, and helpers mirror or halve it to give the others. Results start at 0 and
 * end at 1, but the back and elastic curves leave that range in between, so callers must accept
 * such values.
 */
#include "platform/tween/ease.hpp"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBackOvershoot = 1.70158;
constexpr double kElasticPeriod = 0.3;

// Dips below zero first: at t = 0.5 it gives about -0.088.
double backIn(double t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

double elasticOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // A quarter period of phase shift puts the sine at -1 when t is 0, so the curve starts from 0.
    constexpr double s = kElasticPeriod / 4;
    return std::pow(2.0, -10 * t) * std::sin((t - s) * (2 * kPi) / kElasticPeriod) + 1;
}

// In and in-out forms built from the out form, so every family is symmetric by construction.
template <class Out>
double inFromOut(Out out, double t) {
    return 1 - out(1 - t);
}

template <class Out>
double inOutFromOut(Out out, double t) {
    // With cubicOut, t = 0.25 gives (1 - 0.875) / 2 = 0.0625; the halves meet at 0.5.
    return t < 0.5 ? (1 - out(1 - 2 * t)) / 2 : (1 + out(2 * t - 1)) / 2;
}

}

double applyEase(Ease ease, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    auto backOut = [](double x) { return 1 - backIn(1 - x); };
    auto cubicOut = [](double x) { return 1 - (1 - x) * (1 - x) * (1 - x); };
    auto sineOut = [](double x) { return std::sin(x * kPi / 2); };
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::QuadOut: return 1 - (1 - t) * (1 - t);
        case Ease::SineIn: return inFromOut(sineOut, t);
        case Ease::SineOut: return sineOut(t);
        case Ease::SineInOut: return (1 - std::cos(kPi * t)) / 2;
        case Ease::BackIn: return backIn(t);
        case Ease::BackOut: return backOut(t);
        case Ease::BackInOut: return inOutFromOut(backOut, t);
        case Ease::CubicIn: return t * t * t;
        case Ease::CubicOut: return cubicOut(t);
        case Ease::CubicInOut: return inOutFromOut(cubicOut, t);
        case Ease::ElasticIn: return inFromOut(elasticOut, t);
        case Ease::ElasticOut: return elasticOut(t);
        case Ease::ElasticInOut: return inOutFromOut(elasticOut, t);
    }
    return t;
}

}
