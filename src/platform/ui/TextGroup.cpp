/*
 * Decides whether a label belongs to a group by looking for an enabled pointer handler from the
 * label's object upwards, stopping before the group's own object.
 */
#include "platform/ui/TextGroup.h"

#include "platform/engine/Object.h"
#include "platform/ui/PointerHandler.h"

namespace sprout {

bool TextGroup::Includes(const Object* label_object) const {
    if (!captions_only) return true;
    const Object* group = gameObject();
    for (const Object* o = label_object; o && o != group; o = o->parent())
        for (auto& c : o->Components())
            if (c->enabled() && dynamic_cast<const PointerHandler*>(c.get())) return true;
    return false;
}

}  // namespace sprout
