/*
 * Reacts to being enabled by changing the active section's camera mask, police camera noise and
 * mother expression, each only if its target exists.
 */
#include "level/PoliceJailShout.h"

#include "foundation/GlobalVariables.h"
#include "level/AssetsManager.h"
#include "level/GameManager.h"
#include "level/LevelAccess.h"
#include "level/LevelCameraBrain.h"
#include "level/LevelInstanceManager.h"
#include "platform/engine/Log.h"
#include "presentation/characters/MotherWidget.h"

namespace sprout {

void PoliceJailShout::OnEnable() {
    LevelInstanceManager* section = LevelAccess::ActiveSection();
    FAIL_IF_UNWIRED(section);
    if (LevelCameraBrain* cam = section->main_camera.get()) cam->culling_mask = show_important_layer_mask;
    // Whatever noise_control pointed to before is replaced by the active section's police camera,
    // even when that is null.
    noise_control = section->police_point_virtual_camera.get();
    if (VirtualCamera* noise = noise_control.get()) noise->noise_amplitude = 0.5f;
    if (MotherWidget* mother = section->mother_widget.get())
        mother->SetExpression(GlobalVariables::surprized_expression);
}

}  // namespace sprout
