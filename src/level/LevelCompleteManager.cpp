#include "level/LevelCompleteManager.h"

#include "app/AssetsManager.h"
#include "level/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace sprout {

void LevelCompleteManager::SetUp(bool all_stats) {
    all_stats_100 = all_stats;
    SetUp();
}

void LevelCompleteManager::SetUp() { CompleteWithoutCelebration(); }

void LevelCompleteManager::CompleteWithoutCelebration() {
    if (done_) return;  // one completion per play
    AssetsManager* assets = AssetsManager::MyAssets.get();
    GameManager* game = assets ? assets->game_manager.get() : nullptr;
    if (!game) {
        Log::Error("LevelCompleteManager: no level controller");
        return;
    }
    if (game->DidAnyStatusReachZero()) {
        game->TriggerActivateFailedScenario();
        return;
    }
    done_ = true;
    game->gameplay_end_time = static_cast<float>(Time::time);
    game->TransferTempAffectWidgetsToGlobal();
    game->SaveGameProgress();
    Log::Infof("level {} complete{}: progress saved, going home", game->GetLevelIndex(),
               all_stats_100 ? " with every meter full" : "");
    // Home as the home button goes, minus its interstitial: the save was just written, so the
    // reload that goes with it keeps this level's progress.
    game->GoToHomeScreenCallback(1);
}

}  // namespace sprout
