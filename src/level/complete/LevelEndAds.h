#pragma once

namespace sprout {

// A LevelAds backend that can also say whether an interstitial is loaded, without the pacing
// rules (tests and tools derive from both).
class InterstitialReadiness {
  public:
    virtual ~InterstitialReadiness() = default;
    virtual bool IsInterstitialReady() = 0;
};

// Whether an interstitial is loaded right now: asked of the current LevelAds backend when it
// can answer, else of the game's ads controller; false without either.
bool LevelEndInterstitialReady();

}  // namespace sprout
