#pragma once
#include <cstdint>
#include <random>

namespace sprout {

// The game's one uniform random source. Seedable (--seed) so headless runs repeat.
class Random {
  public:
    static void Seed(uint64_t seed);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // Uniform int in [min, max) like the engines the game was written against.
    static int Range(int min, int max);
    static float Value();  // [0, 1]
    static std::mt19937_64& Engine();
};

}  // namespace sprout
