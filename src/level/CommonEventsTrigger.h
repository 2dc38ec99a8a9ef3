#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/VirtualCamera.h"

namespace sprout {

// The fixed entry points a section's staging calls. They act on the level's shared widgets
// and on the active section, wherever this component sits.
class CommonEventsTrigger : public Behaviour<CommonEventsTrigger> {
  public:
    Ref<VirtualCamera> camera;  // what ActivateCamera brings in

    void TriggerQuestionSystem();
    void ActivateCamera();
    void TriggerAffectStatus();
    void OpenStatusWidget();
    void TriggerGoToNextLevelSection();

    void ForEachRef(RefVisitor& refs) override { refs(camera); }
};

}  // namespace sprout
