#include "services/ads/LoadingAdIndicationWidget.h"

#include "platform/engine/Log.h"
#include "services/AdsManager.h"

namespace sprout {

void LoadingAdIndicationWidget::Update() {
    FAIL_IF_UNWIRED(indication_aniamtor);
    // Before the ads controller exists nothing can be ready, so the offer reads as loading.
    AdsManager* ads = AdsManager::instance.get();
    const bool loading = !(ads && ads->CanPlayRewardedAd());
    if (indication_aniamtor->activeSelf() != loading) indication_aniamtor->SetActive(loading);
}

}  // namespace sprout
