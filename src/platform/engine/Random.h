#pragma once
#include <cstdint>
#include <random>

namespace sprout {

// The game's uniform random sources, seedable (--seed) so headless runs repeat. Two streams:
// the game's (what can reach the save or the ads: the save's id, the ad network's draws) and
// the looks' (blinks, camera drift, coin paths), which are drawn as often as frames are run.
// Kept apart, the same taps give the same save whatever the frames between them, so a window's
// recording replays headless to the same bytes.
class Random {
  public:
    // Seeds both streams.
    static void Seed(uint64_t seed);
    // The looks' stream: for what only shows.
    static float LooksRange(float min, float max);
    static int LooksRange(int min, int max);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // Uniform int in [min, max) like the engines the game was written against.
    static int Range(int min, int max);
    static float Value();  // [0, 1]
    static std::mt19937_64& Engine();
};

}  // namespace sprout
