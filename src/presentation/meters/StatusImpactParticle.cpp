#include "presentation/meters/StatusImpactParticle.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/engine/Time.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Label.h"
#include "presentation/effects/Motion.h"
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
    // Colours come from the indicator group this one belongs to (a level's groups are copies of
    // its template, so they carry the template's colours).
    const StatusImpactParticlesWidget* palette = object().GetComponentInParent<StatusImpactParticlesWidget>();
    if (palette && main_color_sprite_renderer) {
        main_color_sprite_renderer->color = value > 0.f   ? palette->positive_color
                                            : value < 0.f ? palette->negative_color
                                                          : palette->zero_color;
    }
    if (display_text) display_text->SetText(temp_text);
    slot = std::clamp(object().transform.local_position.x, -1.f, 1.f);
    Place(0.f, start_scale);
    object().SetActive(true);
    // The meter's sound comes with its indicator: up or down, nothing for no change.
    if (!meter.empty() && value != 0.f)
        Audio::Instance().PlayEffect("meter_" + meter + (value > 0.f ? "_up" : "_down"));
    if (GlobalSystemsManager::globalSystemsManager) GlobalSystemsManager::globalSystemsManager->Vibrate();
}

void StatusImpactParticle::Start() { StartSequence(Flight()); }

namespace {

// Canvas units per world unit at which the badge's authored sizes are drawn at scale 1.
float BadgeUnitsPerWorld(const SpriteRenderer* back) {
    const float width = back && back->size.x > 0.f ? back->size.x : 0.8f;
    return StatusImpactParticle::kBadgeWidth / width;
}

}  // namespace

void StatusImpactParticle::Place(float rise, float grow) {
    Object* group = object().parent();
    if (!group) return;
    const StatusImpactParticlesWidget* owner = group->GetComponent<StatusImpactParticlesWidget>();
    const Rect area = owner ? owner->free_area : Rect{0.f, 0.f, 1080.f, 1920.f};
    const CameraView view = CameraView::Current();
    const float upw = view.UnitsPerWorld();
    const float badge = BadgeUnitsPerWorld(main_color_sprite_renderer);
    const float half_w = kBadgeWidth * 0.5f * grow;
    const float half_h = (main_color_sprite_renderer ? main_color_sprite_renderer->size.y : 0.4f) * badge * 0.5f * grow;

    // The row over the head as seen now, moved in whole so all three badges stay in the area.
    const glm::vec3 head = group->WorldPosition();
    const glm::vec2 at = view.WorldToCanvas({head.x, head.y});
    const float row_half = kPitch + half_w;
    float x = at.x;
    if (area.width >= 2.f * row_half) x = std::clamp(x, area.x + row_half, area.x + area.width - row_half);
    float y = at.y + kRise * rise;
    if (area.height >= 2.f * half_h) y = std::clamp(y, area.y + half_h, area.y + area.height - half_h);
    const glm::vec2 canvas(x + slot * kPitch, y);

    const glm::vec2 world = view.center + (canvas - glm::vec2(540.f, 960.f)) / upw;
    object().SetWorldPosition({world.x, world.y, head.z});
    // Sprites are drawn at the camera's zoom, texts at their own size: the badge undoes the zoom,
    // its text undoes that again.
    const float s = grow * badge / upw;
    object().transform.local_scale = glm::vec3(s, s, 1.f);
    if (display_text) display_text->gameObject()->transform.local_scale = glm::vec3(upw / badge, upw / badge, 1.f);
}

Rect StatusImpactParticle::CanvasRect() const {
    if (!main_color_sprite_renderer) return {};
    const CameraView view = CameraView::Current();
    const glm::vec3 p = main_color_sprite_renderer->gameObject()->WorldPosition();
    const float scale = object().transform.local_scale.x;
    const glm::vec2 size = main_color_sprite_renderer->size * scale * view.UnitsPerWorld();
    const glm::vec2 c = view.WorldToCanvas({p.x, p.y});
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

Sequence StatusImpactParticle::Flight() {
    // Shown where it appeared, then up, at rest, and faded: placed again every frame, since the
    // camera may move under it at any moment.
    double phase_start = Time::time;
    for (;;) {
        Place(0.f, start_scale);
        if (Time::time - phase_start >= kAppearSeconds) break;
        co_await NextFrame();
    }
    start_time = Time::time;
    for (;;) {
        progress = std::min(1.f, static_cast<float>((Time::time - start_time) / duration));
        eased_rise_ = 1.f - (1.f - progress) * (1.f - progress);
        Place(eased_rise_, motion::Lerp(start_scale, end_scale, progress));
        if (progress >= 1.f) break;
        co_await NextFrame();
    }
    flight_done_ = true;
    // Read, then gone: it fades where it rests and hides, so no indicator outlives its
    // question (the camera moves on, and a resting one would hang beside the next screen).
    phase_start = Time::time;
    while (Time::time - phase_start < kRestSeconds) {
        Place(1.f, end_scale);
        co_await NextFrame();
    }
    const glm::vec4 back = main_color_sprite_renderer ? main_color_sprite_renderer->color : glm::vec4(1.f);
    const glm::vec4 icon = main_icon ? main_icon->color : glm::vec4(1.f);
    const glm::vec4 text = display_text ? display_text->color : glm::vec4(1.f);
    const double fade_start = Time::time;
    for (;;) {
        const float t = std::min(1.f, static_cast<float>((Time::time - fade_start) / kFadeSeconds));
        const float a = 1.f - t;
        Place(1.f, end_scale);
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
