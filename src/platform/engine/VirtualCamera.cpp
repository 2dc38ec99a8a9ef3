/*
 * Enabling takes a new stamp from the current brain before registering, and disabling unregisters;
 * without a brain, both do nothing.
 */
#include "platform/engine/VirtualCamera.h"

#include "platform/engine/CameraBrain.h"

namespace sprout {

void VirtualCamera::OnEnable() {
    if (auto* brain = CameraBrain::Current()) {
        activation_stamp_ = brain->NextStamp();
        brain->Register(this);
    }
}

void VirtualCamera::OnDisable() {
    if (auto* brain = CameraBrain::Current()) brain->Unregister(this);
}

void VirtualCamera::ForEachRef(RefVisitor& refs) { refs(look_at); }

}  // namespace sprout
