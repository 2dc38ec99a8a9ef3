#pragma once
#include "platform/engine/Component.h"

namespace sprout {

// Tells the layout check what an element is for. An overlay (a window's dimmed backdrop, the
// loading curtain, a full-screen ad) is meant to cover what lies under it: while one covers
// the canvas, only what is drawn over it is the screen being checked. The banner marks the
// area no control may sit under. A decoration (confetti, sparkles) is drawn over the others on
// purpose and is left out of the check with everything under it. In the world, a set is the
// backdrop of one staged scene, and a join is scenery drawn over the line where two sets meet
// (a door frame, a wall edge): two sets seen together need a join between them.
class LayoutMark final : public Behaviour<LayoutMark> {
  public:
    enum class Role { Overlay, Banner, Decoration, Set, Join };
    Role role = Role::Overlay;
};

}  // namespace sprout
