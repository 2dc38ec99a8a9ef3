#pragma once
#include "level/AffectSaveDataWidget.h"

namespace sprout {

// Gives the room a wallpaper: SAVE_AS_CURRENT stores it in the room record.
class WallPaperAffectSaveDataWidget : public AffectSaveDataWidget {
  public:
    AffectSaveDataAction action = AffectSaveDataAction::UNLOCK;
    WallPaper wallpaper_type = WallPaper::normal;

    void MarkReadyToSave(bool ready) override;
    void AffectSaveData() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<WallPaperAffectSaveDataWidget>(*this); }
};

}  // namespace sprout
