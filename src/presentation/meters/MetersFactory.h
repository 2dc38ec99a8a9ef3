#pragma once
#include <string>

namespace sprout {

class Object;
class StatusBarsWidget;
class StatusImpactParticlesWidget;

// Builds the meters the same way for every scene: the top panel of three bars under a canvas
// object, and the dormant template of the impact indicators in the world.
namespace meters {

// The panel, anchored to the top of `canvas_parent` (an object under a Canvas). Its animators
// come from content/characters/status_bars.animator.json, boss_life_bar and bar_impact.
StatusBarsWidget* BuildStatusBars(Object* canvas_parent, std::string* error = nullptr);

// The indicator group template (hidden indicators, brain/heart/moral left to right). Copy it
// with Object::Instantiate at the child's head for each answer.
StatusImpactParticlesWidget* BuildImpactParticles(Object* parent);

}  // namespace meters
}  // namespace sprout
