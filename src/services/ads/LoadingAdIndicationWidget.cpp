#include "services/ads/LoadingAdIndicationWidget.h"

#include "platform/engine/Log.h"
#include "services/AdsManager.h"

namespace sprout {

void LoadingAdIndicationWidget::Update() {
    if (Unwired(indication_aniamtor, "LoadingAdIndicationWidget", "indication_aniamtor")) return;
    // Before the ads controller exists nothing can be ready, so the offer reads as loading.
    AdsManager* ads = AdsManager::instance.get();
    const bool loading = !(ads && ads->CanPlayRewardedAd());
    if (indication_aniamtor->activeSelf() != loading) indication_aniamtor->SetActive(loading);
}

}  // namespace sprout
