#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Component.h"

namespace sprout {

class Label;
class SpriteRenderer;

// One floating change indicator ("+10", "-5") above the child. Shown by SetUp; before its
// first frame it waits 0.7 s, then rises 2 units and rescales for `duration`, rests for
// kRestSeconds, fades out over kFadeSeconds and hides.
class StatusImpactParticle : public Behaviour<StatusImpactParticle> {
  public:
    Label* display_text = nullptr;
    SpriteRenderer* main_color_sprite_renderer = nullptr;
    SpriteRenderer* main_icon = nullptr;
    double start_time = 0.0;
    glm::vec3 start_position{0.f};
    glm::vec3 end_position{0.f};
    glm::vec3 edited_position{0.f};
    float progress = 0.f;
    float duration = 0.5f;
    static constexpr double kRestSeconds = 0.6;
    static constexpr double kFadeSeconds = 0.4;
    glm::vec3 scale_adjustment{0.f};
    std::string temp_text;
    std::string meter;  // "brain", "heart" or "moral": whose sound it plays
    glm::vec3 start_scale{1.f};
    glm::vec3 end_scale{1.f};
    glm::vec3 vel{0.f};

    void SetUp(float value);
    // "+10", "-5", "+0", "+2.5": the general number format with a sign for gains and zero.
    static std::string FormatImpact(float value);
    bool FlightDone() const { return flight_done_; }

    void Start() override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    Sequence Flight();
    bool flight_done_ = false;
};

}  // namespace sprout
