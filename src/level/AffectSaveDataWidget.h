#pragma once
#include "foundation/Identifiers.h"
#include "platform/engine/Component.h"

namespace sprout {

// A lasting gift of a level's story (an item, a wallpaper). Authored events mark it ready; the
// level controller stages it and applies it only when the level completes.
class AffectSaveDataWidget : public Behaviour<AffectSaveDataWidget> {
  public:
    bool save_me = false;

    virtual void MarkReadyToSave(bool ready);
    virtual void AffectSaveData();
    // For authored test bindings; does nothing. (Kept clear of a test framework's TEST macro.)
#pragma push_macro("TEST")
#undef TEST
    void TEST(PlaceableObjectID placeable_object_id);
#pragma pop_macro("TEST")
};

}  // namespace sprout
