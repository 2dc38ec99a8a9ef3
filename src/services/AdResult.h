#pragma once
#include <cstdint>
#include <functional>

namespace sprout {

// How a shown ad ended, as the ads controller reports it to whoever asked for the ad.
// An interstitial reports once: Completed when it was shown and closed, NotShown when it could
// not be shown. A rewarded video reports Completed when the reward is granted and then Closed
// when it goes away (Closed alone when it was closed before the reward), or NotShown.
enum class AdResult : int32_t { NotShown = 0, Completed = 1, Closed = 2 };

// Called in a later frame, never inside the request.
using AdCallback = std::function<void(AdResult)>;

}  // namespace sprout
