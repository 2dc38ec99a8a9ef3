/*
 * Draws numbers from two separate Mersenne Twister engines, each built on first use with a seed
 * from std::random_device and restarted from a given number by Seed.
 */
#include "platform/engine/Random.h"

namespace sprout {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}
namespace {
std::mt19937_64& LooksEngine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}
// The looks' stream starts elsewhere than the game's for the same seed.
constexpr uint64_t kLooksSeedMix = 0x9e3779b97f4a7c15ull;
}  // namespace

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
    LooksEngine().seed(seed ^ kLooksSeedMix);
}
float Random::LooksRange(float min, float max) {
    // Reversed bounds are swapped because the distribution requires min <= max.
    if (max < min) std::swap(min, max);
    return std::uniform_real_distribution<float>(min, max)(LooksEngine());
}
int Random::LooksRange(int min, int max) {
    // An empty or reversed range returns min without drawing, so the stream does not advance.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(LooksEngine());
}
float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    return std::uniform_real_distribution<float>(min, max)(Engine());
}
int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}
float Random::Value() { return std::uniform_real_distribution<float>(0.f, 1.f)(Engine()); }

}  // namespace sprout
