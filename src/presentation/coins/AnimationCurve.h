#pragma once
#include <vector>

namespace sprout {

// A curve of keys joined by straight lines, read at any time. Outside the first and last key
// the curve clamps, loops or ping-pongs, as authored.
struct AnimationCurve {
    enum class Wrap { Clamp, Loop, PingPong };
    struct Key {
        float time = 0.f;
        float value = 0.f;
    };

    std::vector<Key> keys;  // in increasing time
    Wrap pre_wrap = Wrap::Clamp;
    Wrap post_wrap = Wrap::Clamp;

    AnimationCurve() = default;
    AnimationCurve(std::vector<Key> k, Wrap wrap = Wrap::Clamp) : keys(std::move(k)), pre_wrap(wrap), post_wrap(wrap) {}

    // 0 for a curve without keys.
    float Evaluate(float t) const;
};

}  // namespace sprout
