/*
 * Polls the material's version and copies its texture to the tiles only after a change. The first
 * Update copies too, since versions start at 0, not all ones.
 */
#include "home/WallSurface.h"

#include "home/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace sprout {

void WallSurface::Update() {
    if (!material || material->version() == shown_version_) return;
    shown_version_ = material->version();
    const std::string& texture = material->GetTexture(texture_property);
    for (SpriteRenderer* tile : tiles)
        if (tile) tile->sprite = texture;
}

void WallSurface::ForEachRef(RefVisitor& refs) {
    refs(tiles);
    refs.Fresh(shown_version_, ~uint64_t{0});
}

}  // namespace sprout
