#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace sprout {

// Coin arithmetic never wraps: a result beyond the stored 32-bit count stops at its bound, so
// a hostile or corrupt count (or a remote price) cannot turn a purchase into a gift of coins.
inline int32_t SaturatedCoins(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
inline int32_t CoinsPlus(int32_t a, int64_t b) { return SaturatedCoins(static_cast<int64_t>(a) + b); }
inline int32_t CoinsTimes(int32_t a, int32_t b) { return SaturatedCoins(static_cast<int64_t>(a) * b); }
// True when `coins` covers `price` (a negative price is always covered).
inline bool CanAfford(int32_t coins, int32_t price) { return static_cast<int64_t>(coins) - price >= 0; }

}  // namespace sprout
