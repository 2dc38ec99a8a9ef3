#pragma once
#include "foundation/Identifiers.h"
#include "platform/engine/Component.h"
#include "platform/render/SpriteRenderer.h"

namespace sprout {

// On each gift model: what it is, its picture and the point that must touch the floor.
class GiftWidget : public Behaviour<GiftWidget> {
  public:
    GiftID gift_id = GiftID::NONE;
    Ref<SpriteRenderer> display_unit;
    Ref<Object> floor_axis;

    void ForEachRef(RefVisitor& refs) override { refs(display_unit, floor_axis); }
};

}  // namespace sprout
