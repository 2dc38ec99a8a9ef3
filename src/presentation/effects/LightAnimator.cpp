/*
 * Start captures the current lighting, and Update blends from it to the end values, using elapsed
 * seconds directly as progress.
 */
#include "presentation/effects/LightAnimator.h"

#include "platform/engine/Time.h"
#include "presentation/effects/Motion.h"

namespace sprout {

void LightAnimator::Start() {
    start_time = Time::time;
    start_color = SceneLighting::ambient_light;
    if (main_light) {
        main_light_start_color = main_light->color;
        main_light_start_intensity = main_light->intensity;
    }
}

void LightAnimator::Update() {
    progress = static_cast<float>(Time::time - start_time);
    SceneLighting::ambient_light = motion::Lerp(start_color, end_color, progress);
    if (main_light)
        main_light->intensity = motion::Lerp(main_light_start_intensity, main_light_end_intensity, progress);
    // At progress 1 Lerp returns the exact end values, so they are already applied when updates
    // stop.
    if (progress >= 1.f) SetEnabled(false);
}

}  // namespace sprout
