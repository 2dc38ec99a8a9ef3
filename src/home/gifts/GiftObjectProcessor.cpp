/*
 * Passes the list of gift places to the reference visitor.
 */
#include "home/gifts/GiftObjectProcessor.h"

#include "home/gifts/GiftPlaceableObject.h"

namespace sprout {

void GiftObjectProcessor::ForEachRef(RefVisitor& refs) { refs(giftObjects); }

}  // namespace sprout
