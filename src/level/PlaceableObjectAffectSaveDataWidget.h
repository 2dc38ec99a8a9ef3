#pragma once
#include "foundation/catalogue/PlaceableDefinition.h"
#include "level/AffectSaveDataWidget.h"

namespace sprout {

// Gives the child an item: SAVE_AS_CURRENT owns it and makes it active.
class PlaceableObjectAffectSaveDataWidget : public AffectSaveDataWidget {
  public:
    AffectSaveDataPlaceableAction action = AffectSaveDataPlaceableAction::MAKE_VISIBLE;
    PlaceableDefinition placeable_definition;

    void MarkReadyToSave(bool ready) override;
    void AffectSaveData() override;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<PlaceableObjectAffectSaveDataWidget>(*this);
    }
};

}  // namespace sprout
