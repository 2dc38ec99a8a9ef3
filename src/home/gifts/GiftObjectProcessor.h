#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace sprout {

class GiftPlaceableObject;

// The room's gift places, one per gift; the room finds a place by its gift_id.
class GiftObjectProcessor : public Behaviour<GiftObjectProcessor> {
  public:
    std::vector<Ref<GiftPlaceableObject>> giftObjects;

    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
