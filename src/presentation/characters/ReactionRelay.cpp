/*
 * On Awake, subscribes to a clip event of the Animator on the same object, if there is one.
 */
#include "presentation/characters/ReactionRelay.h"

#include "platform/engine/Animator.h"

namespace sprout {

void ReactionRelay::Awake() {
    if (auto* animator = GetComponent<Animator>()) {
        Ref<ReactionRelay> self(this);
        animator->AddEventHandler("ReactionAnimationComplete", [self] {
            if (self) self->ReactionAnimationComplete();
        });
    }
}

}  // namespace sprout
