/*
 * Publishes a rectangle, by default its own object's, through a static reference for other layouts
 * to copy.
 */
#include "services/ads/ScreenWhenBannerIsActiveWidget.h"

#include "platform/ui/RectTransform.h"

namespace sprout {

void ScreenWhenBannerIsActiveWidget::Awake() {
    if (!rectTransform) rectTransform = GetComponent<RectTransform>();
    screenWhenBannerIsActiveWidget = this;
}

}  // namespace sprout
