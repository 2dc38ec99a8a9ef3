#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Identifiers.h"
#include "platform/engine/Component.h"

namespace sprout {

class Material;

// A plain room's walls: the normal wallpaper at start, changed by name.
class RoomManager : public Behaviour<RoomManager> {
  public:
    std::shared_ptr<Material> walls_material;
    std::shared_ptr<Material> floors_material;
    std::string normal_wallpaper;
    std::string dogs_wallpaper;
    std::string cats_wallpaper;
    std::string clowns_wallpaper;
    int32_t wall_texture_id = 0;

    void Awake() override;
    void Start() override;
    // "normal", "dogs", "cats" or "clowns", exactly; other texts change nothing.
    void SetWallpaper(const std::string& paper);
    // Does nothing on this component (the baby room's own one sets the texture).
    void SetWallpaper(WallPaper) {}
};

}  // namespace sprout
