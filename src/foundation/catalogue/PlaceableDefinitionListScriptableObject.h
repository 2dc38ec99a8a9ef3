#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "foundation/catalogue/PlaceableDefinition.h"

namespace sprout {

// One shelf of a catalogue: a category's items in display order and its default item.
struct PlaceableDefinitionListScriptableObject {
    PlaceableObjectCategory category = PlaceableObjectCategory::NONE;
    glm::vec4 category_color{1.f};  // rgba 0..1
    std::string sprite;             // tab picture, art path below content/art
    // One of `placeables`, or none for a shelf without a default.
    std::shared_ptr<PlaceableDefinition> default_placeable;
    std::vector<std::shared_ptr<PlaceableDefinition>> placeables;
};

}  // namespace sprout
