#pragma once
#include "platform/engine/Component.h"

namespace sprout {

class TouchInteractionWidget;

// The room is flat, so "turning" it is a sideways pan: the touch widget turns an invisible
// pivot about its vertical axis with its own one-finger smoothing, and this view slides the
// room's content by the pivot's yaw, so the room follows the finger with the same lag. The
// turn is held within +-max_turn_degrees, where the room's edge meets the edge of the view.
class RoomTurnView : public Behaviour<RoomTurnView> {
  public:
    TouchInteractionWidget* touch = nullptr;
    Object* pivot = nullptr;  // what the touch widget turns
    Object* view = nullptr;   // the room content that slides
    float max_turn_degrees = 20.f;
    float pan_per_degree = 0.0135f;  // world units of slide per degree of turn

    // The slide of the room for a yaw in degrees (clamped to the turn range).
    float PanFor(float yaw_degrees) const;

    void Start() override;
    void Update() override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    float base_x_ = 0.f;
};

}  // namespace sprout
