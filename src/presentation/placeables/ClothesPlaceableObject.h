#pragma once
#include <memory>
#include <string>

#include "presentation/placeables/PlaceableObject.h"

namespace sprout {

// A clothing item: one picture per age band, laid over the child's body. A "material" here is
// an art path below content/art; empty means the band has none.
class ClothesPlaceableObject : public PlaceableObject {
  public:
    std::string material;              // ages 0 to 4
    std::string pre_teen_material;     // 5 to 9
    std::string teen_material;         // 10 to 15
    std::string young_adult_material;  // 16 and above

    const std::string& GetMaterial(int age) const;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<ClothesPlaceableObject>(*this); }
};

}  // namespace sprout
