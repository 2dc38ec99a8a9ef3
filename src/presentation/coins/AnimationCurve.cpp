/*
 * Reads a piecewise-linear curve at a given time. Evaluate first folds a time outside the keys
 * back into their range with WrapTime, then finds the segment holding it and interpolates. The
 * keys must be in increasing time.
 */
#include "presentation/coins/AnimationCurve.h"

#include <cmath>

namespace sprout {
namespace {

float WrapTime(float t, float start, float end, AnimationCurve::Wrap wrap) {
    const float span = end - start;
    if (span <= 0.f || wrap == AnimationCurve::Wrap::Clamp) return t < start ? start : (t > end ? end : t);
    float u = std::fmod(t - start, span);
    if (u < 0.f) u += span;
    if (wrap == AnimationCurve::Wrap::Loop) return start + u;
    // Ping-pong: every other lap runs backwards.
    const float lap = std::floor((t - start) / span);
    // With keys spanning 0 to 2, t = 2.5 gives u = 0.5 on lap 1, which reads at 1.5. For t = -0.5,
    // u is 1.5 on lap -1, so it reads at 0.5, mirrored about the start.
    const bool backwards = static_cast<long long>(lap) % 2 != 0;
    return backwards ? end - u : start + u;
}

}  // namespace

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.f;
    if (keys.size() == 1) return keys.front().value;
    const float start = keys.front().time, end = keys.back().time;
    if (t < start) t = WrapTime(t, start, end, pre_wrap);
    if (t > end) t = WrapTime(t, start, end, post_wrap);
    if (t <= start) return keys.front().value;
    if (t >= end) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        if (t > b.time) continue;
        const Key& a = keys[i - 1];
        const float span = b.time - a.time;
        if (span <= 0.f) return b.value;
        return a.value + (b.value - a.value) * ((t - a.time) / span);
    }
    return keys.back().value;
}

}  // namespace sprout
