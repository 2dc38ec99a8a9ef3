/*
 * Shows and hides a placed item together with its optional reveal widget and effect, either of
 * which may be null.
 */
#include "presentation/placeables/PlaceableObject.h"

#include "presentation/effects/ObjectRevealWidget.h"

namespace sprout {

void PlaceableObject::Activate(bool activation_animation) {
    if (my_object_reveal_widget) {
        my_object_reveal_widget->animated_activation = activation_animation;
        // Switching off first makes the enable a real change even if the widget was already on.
        // The animation flag is set before it, ready for the restart.
        my_object_reveal_widget->SetEnabled(false);
        my_object_reveal_widget->SetEnabled(true);
    }
    object().SetActive(true);
    if (activation_animation && reveal_effect) reveal_effect->SetActive(true);
}

void PlaceableObject::Deactivate() {
    object().SetActive(false);
    if (reveal_effect) reveal_effect->SetActive(false);
}

void PlaceableObject::ForEachRef(RefVisitor& refs) { refs(my_object_reveal_widget, reveal_effect, attachment_point); }

}  // namespace sprout
