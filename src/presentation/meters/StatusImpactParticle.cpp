#include "presentation/meters/StatusImpactParticle.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Label.h"
#include "presentation/effects/Motion.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/meters/StatusImpactParticlesWidget.h"

namespace sprout {

std::string StatusImpactParticle::FormatImpact(float value) {
    std::string number = fmt::format("{:.7g}", value == 0.f ? 0.f : value);
    return value < 0.f ? number : "+" + number;
}

void StatusImpactParticle::SetUp(float value) {
    temp_text = FormatImpact(value);
    // Colours come from the indicator group this one belongs to (a level's groups are copies of
    // its template, so they carry the template's colours).
    const StatusImpactParticlesWidget* palette = object().GetComponentInParent<StatusImpactParticlesWidget>();
    if (palette && main_color_sprite_renderer) {
        main_color_sprite_renderer->color = value > 0.f   ? palette->positive_color
                                            : value < 0.f ? palette->negative_color
                                                          : palette->zero_color;
    }
    if (display_text) display_text->SetText(temp_text);
    object().SetActive(true);
    // The meter's sound comes with its indicator: up or down, nothing for no change.
    if (!meter.empty() && value != 0.f)
        Audio::Instance().PlayEffect("meter_" + meter + (value > 0.f ? "_up" : "_down"));
    if (GlobalSystemsManager::globalSystemsManager) GlobalSystemsManager::globalSystemsManager->Vibrate();
}

void StatusImpactParticle::Start() { StartSequence(Flight()); }

Sequence StatusImpactParticle::Flight() {
    start_position = object().WorldPosition();
    end_position = start_position + glm::vec3(0.f, 2.f, 0.f);
    co_await Wait(0.7);
    start_time = Time::time;
    for (;;) {
        progress = static_cast<float>((Time::time - start_time) / duration);
        object().SetWorldPosition(
            motion::SmoothDamp(object().WorldPosition(), end_position, vel, 0.3f, Time::deltaTime));
        object().transform.local_scale = motion::Lerp(start_scale, end_scale, progress);
        if (progress >= 1.f) break;
        co_await NextFrame();
    }
    flight_done_ = true;
    // Read, then gone: it fades where it rests and hides, so no indicator outlives its
    // question (the camera moves on, and a resting one would hang beside the next screen).
    co_await Wait(kRestSeconds);
    const glm::vec4 back = main_color_sprite_renderer ? main_color_sprite_renderer->color : glm::vec4(1.f);
    const glm::vec4 icon = main_icon ? main_icon->color : glm::vec4(1.f);
    const glm::vec4 text = display_text ? display_text->color : glm::vec4(1.f);
    const double fade_start = Time::time;
    for (;;) {
        const float t = std::min(1.f, static_cast<float>((Time::time - fade_start) / kFadeSeconds));
        const float a = 1.f - t;
        if (main_color_sprite_renderer) main_color_sprite_renderer->color = {back.r, back.g, back.b, back.a * a};
        if (main_icon) main_icon->color = {icon.r, icon.g, icon.b, icon.a * a};
        if (display_text) display_text->color = {text.r, text.g, text.b, text.a * a};
        if (t >= 1.f) break;
        co_await NextFrame();
    }
    object().SetActive(false);
}

void StatusImpactParticle::ForEachRef(RefVisitor& refs) { refs(display_text, main_color_sprite_renderer, main_icon); }

}  // namespace sprout
