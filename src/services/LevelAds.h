#pragma once
#include <memory>
#include <string>

#include "foundation/Identifiers.h"
#include "services/AdResult.h"

namespace sprout {

// The level's one way to the ads controller: the in-between interstitial, the home button's
// interstitial and the premium answer's rewarded video all go through here.
//
// The default backend is the game's ads controller (AdsManager.instance). In a run without
// one it reports "no interstitial" and grants a premium answer's video at once (reward, then
// close, in later frames). Tests put their own backend here.
class LevelAds {
  public:
    class Backend {
      public:
        virtual ~Backend() = default;
        virtual bool CanPlayInterstitial(int level, int sections_passed) = 0;
        // Calls back once, in a later frame: Completed once closed, NotShown when it could not show.
        virtual void PlayInterstitialAd(const std::string& placement, AdCallback callback,
                                        AdRequesterType requester) = 0;
        virtual bool IsRewardedAdReady() = 0;
        // Calls back in later frames: Completed when the reward is granted, then Closed (Closed
        // alone without a reward), or NotShown when it could not show.
        virtual void PlayRewardedAd(const std::string& placement, AdCallback callback, const std::string& reason,
                                    const std::string& resource_name, int quantity, AdRequesterType requester) = 0;
    };

    static bool CanPlayInterstitial(int level, int sections_passed);
    static void PlayInterstitialAd(const std::string& placement, AdCallback callback, AdRequesterType requester);
    static bool IsRewardedAdReady();
    static void PlayRewardedAd(const std::string& placement, AdCallback callback, const std::string& reason,
                               const std::string& resource_name, int quantity, AdRequesterType requester);

    // Tests and tools put their own ads here; null goes back to the default.
    static void SetBackend(std::unique_ptr<Backend> backend);
    static Backend& Current();
    static std::unique_ptr<Backend> DefaultBackend();
};

}  // namespace sprout
