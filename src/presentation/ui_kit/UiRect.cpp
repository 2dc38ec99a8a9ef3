/*
 * Copies a layout rect onto a RectTransform or a button spec, or makes a new object placed by it.
 */
#include "presentation/ui_kit/UiRect.h"

#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ui_kit/UiKitFactory.h"

namespace sprout {

void UiRect::ApplyTo(RectTransform& rect) const {
    // Without anchor_max both anchors are the same point, so nothing is stretched.
    rect.SetAnchors(anchor, anchor_max.value_or(anchor));
    if (pivot) rect.pivot = *pivot;
    rect.anchored_position = position;
    rect.size_delta = size;
}

// anchor_max and pivot are not carried over.
void UiRect::ApplyTo(UiKitFactory::ButtonSpec& spec) const {
    spec.anchor = anchor;
    spec.position = position;
    spec.size = size;
}

Object* UiRect::Make(std::string name, Object* parent) const {
    Object* o = Object::Create(std::move(name), parent);
    ApplyTo(*UiKitFactory::RectOf(o));
    return o;
}

}  // namespace sprout
