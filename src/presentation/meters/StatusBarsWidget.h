#pragma once
#include "platform/engine/Component.h"
#include "presentation/meters/BossLifeBar.h"

namespace sprout {

class Animator;
struct CharacterSaveData;

// The level's panel of the three meters (brain, heart, moral).
class StatusBarsWidget : public Behaviour<StatusBarsWidget> {
  public:
    BossLifeBar* brain_bar = nullptr;
    BossLifeBar* heart_bar = nullptr;
    BossLifeBar* moral_bar = nullptr;
    Animator* my_animator = nullptr;  // "open", "close", "alert"
    bool opened = false;
    // The level controller's live record, whose meters the panel glides up to when first
    // shown; set by the level scene. Without it the saved child's meters are used.
    const CharacterSaveData* status_source = nullptr;

    void Open();
    void Close();
    void Alert();

    void Start() override;
    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
