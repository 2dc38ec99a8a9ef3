/*
 * Hands the group's three indicators to the reference visitor; it holds no other logic.
 */
#include "presentation/meters/StatusImpactParticlesWidget.h"

#include "presentation/meters/StatusImpactParticle.h"

namespace sprout {

void StatusImpactParticlesWidget::ForEachRef(RefVisitor& refs) { refs(brain, heart, moral); }

}  // namespace sprout
