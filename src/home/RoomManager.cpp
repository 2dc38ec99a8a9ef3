/*
 * Puts a wallpaper on the walls by setting the texture of their shared material. Awake must run
 * first, because SetWallpaper, which Start calls, uses the id it works out.
 */
#include "home/RoomManager.h"

#include "home/BabyRoomManager.h"
#include "home/Material.h"
#include "platform/engine/Log.h"

namespace sprout {

void RoomManager::Awake() { wall_texture_id = Material::PropertyToID(BabyRoomManager::kWallTextureProperty); }

void RoomManager::Start() { SetWallpaper(std::string("normal")); }

void RoomManager::SetWallpaper(const std::string& paper) {
    FAIL_IF_UNWIRED(walls_material);
    const std::string* texture = nullptr;
    if (paper == "normal")
        texture = &normal_wallpaper;
    else if (paper == "dogs")
        texture = &dogs_wallpaper;
    else if (paper == "cats")
        texture = &cats_wallpaper;
    else if (paper == "clowns")
        texture = &clowns_wallpaper;
    // An unknown name leaves the pointer null, so the material's version stays unchanged.
    if (texture) walls_material->SetTexture(wall_texture_id, *texture);
}

}  // namespace sprout
