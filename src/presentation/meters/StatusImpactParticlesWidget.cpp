#include "presentation/meters/StatusImpactParticlesWidget.h"

#include "presentation/meters/StatusImpactParticle.h"

namespace sprout {

void StatusImpactParticlesWidget::RemapReferences(const CloneMap& map) {
    brain = map.Map(brain);
    heart = map.Map(heart);
    moral = map.Map(moral);
}

}  // namespace sprout
