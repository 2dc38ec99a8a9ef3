/*
 * Holds the parts of a component that need the engine: switching it on and off, and forwarding
 * sequences and delayed calls to the current Engine with itself as owner. An Engine must therefore
 * exist before those are used.
 */
#include "platform/engine/Component.h"

#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sprout {

Component::~Component() = default;

std::unique_ptr<Component> Component::Clone() const {
    Log::Error(std::string("Component: component cannot be copied: ") + typeid(*this).name());
    return nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive or detached object only the flag changes and no hook runs here;
    // isActiveAndEnabled stays false until the object is active too.
    if (!object_ || !object_->active_in_hierarchy_ || destroy_pending_) return;
    if (enabled)
        Object::ActivateComponent(this);
    else
        Object::DeactivateComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->active_in_hierarchy_ && !destroy_pending_;
}

SequenceId Component::StartSequence(Sequence sequence) {
    return Engine::Current().StartSequence(this, std::move(sequence));
}
void Component::StopSequence(SequenceId id) { Engine::Current().StopSequence(this, id); }
void Component::StopAllSequences() { Engine::Current().StopAllSequences(this); }
void Component::Invoke(double delay, std::function<void()> fn) { Engine::Current().Invoke(this, delay, std::move(fn)); }
void Component::CancelInvoke() { Engine::Current().CancelInvokes(this); }

}  // namespace sprout
