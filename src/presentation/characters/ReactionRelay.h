#pragma once
#include "platform/engine/Component.h"

namespace sprout {

// Receives the body animation's end-of-reaction event; the reaction needs nothing more.
class ReactionRelay : public Behaviour<ReactionRelay> {
  public:
    void ReactionAnimationComplete() {}
    // Listens for the body animator's "ReactionAnimationComplete" clip event.
    void Awake() override;
};

}  // namespace sprout
