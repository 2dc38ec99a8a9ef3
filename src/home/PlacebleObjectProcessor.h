#pragma once
#include <vector>

#include "foundation/Identifiers.h"
#include "platform/engine/Component.h"

namespace sprout {

class PlaceableObject;
class VirtualCamera;

// One slot of the room: every object of one category, already placed, of which only the
// active one is shown.
class PlacebleObjectProcessor : public Behaviour<PlacebleObjectProcessor> {
  public:
    sprout::PlaceableObjectCategory PlaceableObjectCategory = sprout::PlaceableObjectCategory::NONE;
    VirtualCamera* focus_camera = nullptr;  // none: the room's general close-up
    PlaceableObject* active_object = nullptr;
    std::vector<PlaceableObject*> placeableObjects;

    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
