#include "level/ContinueGameWidget.h"

#include "app/AssetsManager.h"
#include "app/GlobalSystemsManager.h"
#include "level/GameManager.h"
#include "platform/engine/Log.h"

namespace sprout {

void ContinueGameWidget::SetUp() { DeclineToHome(); }

void ContinueGameWidget::DeclineToHome() {
    if (done_) return;  // the failure sequence may run twice; go home once
    done_ = true;
    if (GlobalSystemsManager* g = GlobalSystemsManager::globalSystemsManager.get()) {
        g->continue_from_level = -1;
        g->continue_from_question = -1;
    }
    AssetsManager* assets = AssetsManager::MyAssets.get();
    GameManager* game = assets ? assets->game_manager.get() : nullptr;
    if (!game) {
        Log::Error("ContinueGameWidget: no level controller");
        return;
    }
    Log::Infof("level {} failed: no continue offer yet, going home", game->GetLevelIndex());
    game->GoToHomeScreenCallback(0);
}

}  // namespace sprout
