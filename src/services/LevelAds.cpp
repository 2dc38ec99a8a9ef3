/*
 * Routes the level's ad requests through one replaceable backend, held in a function-local static.
 * The static calls of LevelAds forward to Current(), which reads Slot(); until SetBackend changes
 * it, that slot holds a ControllerAds. ControllerAds looks up AdsManager::instance anew on each
 * request and, when there is none, hands the same arguments to its own NoAdsYet, which answers
 * through callbacks posted to the engine. A controller that appears later is therefore used from
 * the next request on, with no change to the slot.
 */
#include "services/LevelAds.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "services/AdsManager.h"

namespace sprout {
namespace {

// No ads controller in this run: never an interstitial, and a video that is always watched to
// its end, so a premium answer can still be chosen.
class NoAdsYet final : public LevelAds::Backend {
  public:
    bool CanPlayInterstitial(int, int) override { return false; }
    void PlayInterstitialAd(const std::string& placement, AdCallback callback, AdRequesterType) override {
        Log::Infof("LevelAds: no interstitial for \"{}\"", placement);
        // Posted, not called here, so the requester has returned from its own call before the
        // answer reaches it.
        if (callback) Engine::Current().Post([callback] { callback(AdResult::NotShown); });
    }
    bool IsRewardedAdReady() override { return true; }
    void PlayRewardedAd(const std::string& placement, AdCallback callback, const std::string&, const std::string&, int,
                        AdRequesterType) override {
        Log::Infof("LevelAds: video \"{}\" granted at once", placement);
        if (!callback) return;
        Engine::Current().Post([callback] {
            callback(AdResult::Completed);
            // Posted from inside the first post, so the close is queued only after the reward has
            // been delivered.
            Engine::Current().Post([callback] { callback(AdResult::Closed); });
        });
    }
};

// The game's ads controller; without one (a level started outside the boot) the level
// behaves as if no ad network were there.
class ControllerAds final : public LevelAds::Backend {
  public:
    bool CanPlayInterstitial(int level, int passed) override {
        AdsManager* ads = AdsManager::instance.get();
        return ads ? ads->CanPlayInterstitial(level, passed) : fallback_.CanPlayInterstitial(level, passed);
    }
    void PlayInterstitialAd(const std::string& placement, AdCallback callback, AdRequesterType requester) override {
        if (AdsManager* ads = AdsManager::instance.get())
            ads->PlayInterstitialAd(placement, std::move(callback), requester);
        else
            fallback_.PlayInterstitialAd(placement, std::move(callback), requester);
    }
    bool IsRewardedAdReady() override {
        AdsManager* ads = AdsManager::instance.get();
        return ads ? ads->IsRewardedAdReady() : fallback_.IsRewardedAdReady();
    }
    void PlayRewardedAd(const std::string& placement, AdCallback callback, const std::string& reason,
                        const std::string& resource_name, int quantity, AdRequesterType requester) override {
        if (AdsManager* ads = AdsManager::instance.get())
            ads->PlayRewardedAd(placement, std::move(callback), reason, resource_name, quantity, requester);
        else
            fallback_.PlayRewardedAd(placement, std::move(callback), reason, resource_name, quantity, requester);
    }

  private:
    NoAdsYet fallback_;
};

// Built on first use, so the first ad request finds a backend whatever the order in which files
// initialise their statics. Returned by reference so that SetBackend can replace the owner in
// place.
std::unique_ptr<LevelAds::Backend>& Slot() {
    static std::unique_ptr<LevelAds::Backend> backend = LevelAds::DefaultBackend();
    return backend;
}

}  // namespace

std::unique_ptr<LevelAds::Backend> LevelAds::DefaultBackend() { return std::make_unique<ControllerAds>(); }

void LevelAds::SetBackend(std::unique_ptr<Backend> backend) {
    // The assignment destroys the previous backend, so a reference taken earlier from Current()
    // must not be used afterwards. Null is swapped for a new default, which lets Current()
    // dereference the slot without a check.
    Slot() = backend ? std::move(backend) : DefaultBackend();
}

LevelAds::Backend& LevelAds::Current() { return *Slot(); }

bool LevelAds::CanPlayInterstitial(int level, int sections_passed) {
    return Current().CanPlayInterstitial(level, sections_passed);
}

void LevelAds::PlayInterstitialAd(const std::string& placement, AdCallback callback, AdRequesterType requester) {
    Current().PlayInterstitialAd(placement, std::move(callback), requester);
}

bool LevelAds::IsRewardedAdReady() { return Current().IsRewardedAdReady(); }

void LevelAds::PlayRewardedAd(const std::string& placement, AdCallback callback, const std::string& reason,
                              const std::string& resource_name, int quantity, AdRequesterType requester) {
    Current().PlayRewardedAd(placement, std::move(callback), reason, resource_name, quantity, requester);
}

}  // namespace sprout
