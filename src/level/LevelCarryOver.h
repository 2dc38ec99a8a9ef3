#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace sprout {

class AffectSaveDataWidget;

// What one play of a level leaves on the boot scene's global object so that it outlasts a
// continue's reload of the level: the gift widgets whose change to the save waits for the
// level's end. Reached through LevelAccess::CarryOver().
class LevelCarryOver : public Behaviour<LevelCarryOver> {
  public:
    std::vector<Ref<AffectSaveDataWidget>> AFFECT_SAVE_DATA_WIDGETS;
};

}  // namespace sprout
