/*
 * Publishes the most recently woken instance through a static reference.
 */
#include "level/LevelBuilderManager.h"

namespace sprout {

Ref<LevelBuilderManager> LevelBuilderManager::levelBuilderManager;

void LevelBuilderManager::Awake() { levelBuilderManager = this; }

}  // namespace sprout
