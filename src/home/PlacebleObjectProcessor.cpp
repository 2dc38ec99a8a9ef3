#include "home/PlacebleObjectProcessor.h"

#include "platform/engine/VirtualCamera.h"
#include "presentation/placeables/PlaceableObject.h"

namespace sprout {

void PlacebleObjectProcessor::RemapReferences(const CloneMap& map) {
    focus_camera = map.Map(focus_camera);
    active_object = map.Map(active_object);
    for (PlaceableObject*& o : placeableObjects) o = map.Map(o);
}

}  // namespace sprout
