/*
 * Hands the slot's camera, active object and whole object list to the reference visitor.
 */
#include "home/PlacebleObjectProcessor.h"

#include "platform/engine/VirtualCamera.h"
#include "presentation/placeables/PlaceableObject.h"

namespace sprout {

void PlacebleObjectProcessor::ForEachRef(RefVisitor& refs) { refs(focus_camera, active_object, placeableObjects); }

}  // namespace sprout
