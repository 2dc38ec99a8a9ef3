#include "home/Material.h"

#include "platform/engine/Animator.h"

namespace sprout {

// The same stable hash the animator uses for its parameter names.
int32_t Material::PropertyToID(std::string_view name) { return Animator::StringToHash(name); }

void Material::SetTexture(int32_t property_id, std::string texture) {
    textures_[property_id] = std::move(texture);
    ++version_;
}

const std::string& Material::GetTexture(int32_t property_id) const {
    static const std::string none;
    auto it = textures_.find(property_id);
    return it == textures_.end() ? none : it->second;
}

}  // namespace sprout
