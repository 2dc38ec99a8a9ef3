/*
 * Both kinds of draw and Seed share one engine, built on first use, so reseeding fixes the
 * sequence that follows.
 */
#include "platform/engine/Random.h"

namespace sprout {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}
void Random::Seed(uint64_t seed) { Engine().seed(seed); }
float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    return std::uniform_real_distribution<float>(min, max)(Engine());
}
int Random::Range(int min, int max) {
    // An empty or reversed range returns min without advancing the engine; Range(1, 4) yields 1, 2
    // or 3.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}
float Random::Value() { return std::uniform_real_distribution<float>(0.f, 1.f)(Engine()); }

}  // namespace sprout
