#include "level/AssetsManager.h"

namespace sprout {

Ref<AssetsManager> AssetsManager::MyAssets;

void AssetsManager::Awake() { MyAssets = this; }

}  // namespace sprout
