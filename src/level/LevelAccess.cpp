/*
 * Finds the running level's objects through the AssetsManager registry, passing null along when a
 * link is absent. The carry-over hangs on the global object instead, so it outlives level scenes.
 */
#include "level/LevelAccess.h"

#include "level/AssetsManager.h"
#include "level/GameManager.h"
#include "level/LevelCarryOver.h"
#include "presentation/global/GlobalSystemsManager.h"

namespace sprout {

AssetsManager* LevelAccess::Assets() { return AssetsManager::MyAssets.get(); }

GameManager* LevelAccess::Game() {
    AssetsManager* assets = Assets();
    return assets ? assets->game_manager.get() : nullptr;
}

LevelInstanceManager* LevelAccess::ActiveSection() {
    GameManager* game = Game();
    return game ? game->level_instance_manager.get() : nullptr;
}

LevelCarryOver* LevelAccess::CarryOver() {
    GlobalSystemsManager* global = GlobalSystemsManager::globalSystemsManager.get();
    if (!global) return nullptr;
    Object* holder = global->gameObject();
    // Looked up before adding, so callers share one carry-over and its list of widgets.
    if (LevelCarryOver* found = holder->GetComponent<LevelCarryOver>()) return found;
    return holder->AddComponent<LevelCarryOver>();
}

}  // namespace sprout
