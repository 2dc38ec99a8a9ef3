#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/RectTransform.h"
#include "presentation/meters/StatusImpactParticle.h"

namespace sprout {

// The group of three indicators shown for one answer; the level scene keeps a template whose
// copies are placed at the child's head. The indicators start hidden. Wherever the camera is,
// the row is drawn at one size on the screen and kept inside `free_area` (canvas units: below
// the meters and the age, above the banner), so no indicator is cut off or slides under the HUD.
class StatusImpactParticlesWidget : public Behaviour<StatusImpactParticlesWidget> {
  public:
    StatusImpactParticle* brain = nullptr;
    StatusImpactParticle* heart = nullptr;
    StatusImpactParticle* moral = nullptr;
    glm::vec4 positive_color{0.486f, 0.776f, 0.659f, 1.f};
    glm::vec4 negative_color{0.910f, 0.416f, 0.416f, 1.f};
    glm::vec4 zero_color{0.75f, 0.75f, 0.78f, 1.f};
    Rect free_area{24.f, 180.f, 1032.f, 1350.f};

    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
