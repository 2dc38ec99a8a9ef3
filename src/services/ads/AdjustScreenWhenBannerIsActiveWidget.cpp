/*
 * Moves a full-screen layout onto the rectangle reserved for use with the banner, once, in Start.
 * The rectangle is the override if set, otherwise the one registered by the scene's
 * ScreenWhenBannerIsActiveWidget.
 */
#include "services/ads/AdjustScreenWhenBannerIsActiveWidget.h"

#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"
#include "services/AdsManager.h"
#include "services/ads/ScreenWhenBannerIsActiveWidget.h"

namespace sprout {

void AdjustScreenWhenBannerIsActiveWidget::CopyLayout(const RectTransform& source, RectTransform& target) {
    // Anchors and pivot are not copied, so source and target need matching ones to cover the same
    // area.
    target.size_delta = source.size_delta;
    target.anchored_position = source.anchored_position;
}

void AdjustScreenWhenBannerIsActiveWidget::Start() {
    RectTransform* target = rectTransform ? rectTransform : GetComponent<RectTransform>();
    AdsManager* ads = AdsManager::instance.get();
    // With no ads manager or no banner due, the layout keeps its authored size.
    if (!target || !ads || !ads->ShouldShowBannerAd()) return;
    const RectTransform* source = ScreenWhenBannerIsActiveOverRide;
    // Registration happens in that widget's Awake, so it must have run before this Start.
    if (!source)
        if (ScreenWhenBannerIsActiveWidget* registered =
                ScreenWhenBannerIsActiveWidget::screenWhenBannerIsActiveWidget.get())
            source = registered->rectTransform;
    if (!source) {
        // Better a screen partly under the banner than one squeezed to nothing.
        Log::Errorf("{}: the banner is shown but the scene has no banner layout; the screen keeps its size",
                    object().Path());
        return;
    }
    CopyLayout(*source, *target);
}

void AdjustScreenWhenBannerIsActiveWidget::ForEachRef(RefVisitor& refs) {
    refs(rectTransform, ScreenWhenBannerIsActiveOverRide);
}

}  // namespace sprout
