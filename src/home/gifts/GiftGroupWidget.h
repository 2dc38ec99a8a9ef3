#pragma once
#include "foundation/SaveData.h"
#include "platform/engine/Component.h"

namespace sprout {

class GiftPlaceableObject;

// An authored pairing of a gift group with its two places; nothing reads it while playing.
class GiftGroupWidget : public Behaviour<GiftGroupWidget> {
  public:
    GiftGroup giftGroup;
    Ref<GiftPlaceableObject> normal;
    Ref<GiftPlaceableObject> special;
};

}  // namespace sprout
