/*
 * Shows one change of a meter as a floating text. SetUp writes the text, picks the colour by sign
 * and activates the object; Start then launches Flight, which waits, moves and scales the object
 * over several frames and finally raises the flag read by FlightDone. The object has to be at its
 * place before Start, because Flight takes its path from there.
 */
#include "presentation/meters/StatusImpactParticle.h"

#include <fmt/format.h>

#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Label.h"
#include "presentation/effects/Motion.h"
#include "presentation/global/AssetsManager.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/meters/StatusImpactParticlesWidget.h"

namespace sprout {

std::string StatusImpactParticle::FormatImpact(float value) {
    // Negative zero compares equal to 0 and is replaced by plain 0; otherwise it would print as
    // "-0" and become "+-0" below.
    std::string number = fmt::format("{:.7g}", value == 0.f ? 0.f : value);
    return value < 0.f ? number : "+" + number;
}

void StatusImpactParticle::SetUp(float value) {
    temp_text = FormatImpact(value);
    // Colours come from the level scene's indicator template; a group made outside a level
    // scene uses its own.
    const StatusImpactParticlesWidget* palette = nullptr;
    if (AssetsManager::MyAssets) palette = AssetsManager::MyAssets->status_impact_particles_widget.get();
    // Tried only when no level template was found. If this lookup and the next also fail, the
    // badge keeps its present colour.
    if (!palette) palette = object().GetComponentInParent<StatusImpactParticlesWidget>();
    if (!palette && object().parent()) palette = object().parent()->GetComponentInParent<StatusImpactParticlesWidget>();
    if (palette && main_color_sprite_renderer) {
        main_color_sprite_renderer->color = value > 0.f   ? palette->positive_color
                                            : value < 0.f ? palette->negative_color
                                                          : palette->zero_color;
    }
    if (display_text) display_text->SetText(temp_text);
    // Activated after text and colour are set, so the indicator never appears with old contents.
    object().SetActive(true);
    if (GlobalSystemsManager::globalSystemsManager) GlobalSystemsManager::globalSystemsManager->Vibrate();
}

void StatusImpactParticle::Start() { StartSequence(Flight()); }

Sequence StatusImpactParticle::Flight() {
    start_position = object().WorldPosition();
    end_position = start_position + glm::vec3(0.f, 2.f, 0.f);
    co_await Wait(0.7);
    // The clock starts after the wait, so the pause does not count towards progress; with a
    // duration of 0.5 the flight takes about 1.2 seconds in all.
    start_time = Time::time;
    for (;;) {
        progress = static_cast<float>((Time::time - start_time) / duration);
        object().SetWorldPosition(
            motion::SmoothDamp(object().WorldPosition(), end_position, vel, 0.3f, Time::deltaTime));
        object().transform.local_scale = motion::Lerp(start_scale, end_scale, progress);
        // Tested after the move, so the frame that completes the flight is still applied before
        // the loop ends.
        if (progress >= 1.f) break;
        co_await NextFrame();
    }
    flight_done_ = true;
}

void StatusImpactParticle::ForEachRef(RefVisitor& refs) { refs(display_text, main_color_sprite_renderer, main_icon); }

}  // namespace sprout
