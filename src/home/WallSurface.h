#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace sprout {

class Material;
class SpriteRenderer;

// A wall drawn with a shared material: its tiles show the material's texture property and
// follow it whenever the texture changes.
class WallSurface : public Behaviour<WallSurface> {
  public:
    std::shared_ptr<Material> material;
    int32_t texture_property = 0;
    std::vector<SpriteRenderer*> tiles;

    void Update() override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    uint64_t shown_version_ = ~uint64_t{0};
};

}  // namespace sprout
