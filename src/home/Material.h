#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sprout {

// A material with named texture properties, shared by every surface drawn with it: setting a
// texture changes all of them. A texture is an art path below content/art.
class Material {
  public:
    static int32_t PropertyToID(std::string_view name);

    void SetTexture(int32_t property_id, std::string texture);
    // The texture of the property, or "" when none was set.
    const std::string& GetTexture(int32_t property_id) const;
    // Changes with every SetTexture, so surfaces redraw only when something changed.
    uint64_t version() const { return version_; }

  private:
    std::unordered_map<int32_t, std::string> textures_;
    uint64_t version_ = 0;
};

}  // namespace sprout
