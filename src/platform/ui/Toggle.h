#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace sprout {

// An on/off switch that flips on click. `graphic` (a check mark, optional) is shown while on.
class Toggle : public Behaviour<Toggle>, public PointerHandler {
  public:
    bool is_on = false;
    bool interactable = true;
    Ref<Object> graphic;
    UiEvent<bool> on_value_changed;

    // Changes the state; listeners hear about it only when it really changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnEnable() override { SyncGraphic(); }
    void OnPointerClick(const PointerEvent&) override;
    void ForEachRef(RefVisitor& refs) override { refs(graphic); }

  private:
    void SyncGraphic();
};

}  // namespace sprout
