/*
 * Asks the LevelAds backend first; a backend that implements InterstitialReadiness has the final
 * word, even when it answers false.
 */
#include "level/complete/LevelEndAds.h"

#include "services/AdsManager.h"
#include "services/LevelAds.h"

namespace sprout {

bool LevelEndInterstitialReady() {
    if (auto* readiness = dynamic_cast<InterstitialReadiness*>(&LevelAds::Current()))
        return readiness->IsInterstitialReady();
    AdsManager* ads = AdsManager::instance.get();
    return ads && ads->IsInterstitialReady();
}

}  // namespace sprout
