#include "home/gifts/GiftObjectProcessor.h"

#include "home/gifts/GiftPlaceableObject.h"

namespace sprout {

void GiftObjectProcessor::RemapReferences(const CloneMap& map) {
    for (auto& place : giftObjects) place = map.Map(place.get());
}

}  // namespace sprout
