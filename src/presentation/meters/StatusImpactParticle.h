#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/RectTransform.h"

namespace sprout {

class Label;
class SpriteRenderer;

// One floating change indicator ("+10", "-5") above the child. Shown by SetUp; it waits
// kAppearSeconds where it appeared, then rises kRise canvas units and grows for `duration`,
// rests for kRestSeconds, fades out over kFadeSeconds and hides. It is placed on the screen,
// not in the world: each frame its row is laid out over the child's head as the camera shows
// it now, at one size, and held inside its group's free area.
class StatusImpactParticle : public Behaviour<StatusImpactParticle> {
  public:
    Label* display_text = nullptr;
    SpriteRenderer* main_color_sprite_renderer = nullptr;
    SpriteRenderer* main_icon = nullptr;
    double start_time = 0.0;
    float progress = 0.f;
    float duration = 0.5f;
    static constexpr double kAppearSeconds = 0.7;
    static constexpr double kRestSeconds = 0.6;
    static constexpr double kFadeSeconds = 0.4;
    // On the screen (canvas units): a badge's width at full size, the step from one badge of
    // the row to the next, and how far the row rises.
    static constexpr float kBadgeWidth = 220.f;
    static constexpr float kPitch = 250.f;
    static constexpr float kRise = 190.f;
    std::string temp_text;
    std::string meter;  // "brain", "heart" or "moral": whose sound it plays
    float start_scale = 1.f;
    float end_scale = 1.f;
    // Its place in the row: -1 left, 0 middle, 1 right (from where the group puts it).
    float slot = 0.f;

    void SetUp(float value);
    // "+10", "-5", "+0", "+2.5": the general number format with a sign for gains and zero.
    static std::string FormatImpact(float value);
    bool FlightDone() const { return flight_done_; }
    // The badge's place on the canvas now (its background as drawn).
    Rect CanvasRect() const;

    void Start() override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    Sequence Flight();
    // Lays the badge out for this frame: `rise` 0..1 of the way up, `grow` its scale.
    void Place(float rise, float grow);
    bool flight_done_ = false;
    float eased_rise_ = 0.f;
};

}  // namespace sprout
