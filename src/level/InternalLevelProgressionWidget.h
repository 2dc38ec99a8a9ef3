#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace sprout {

// The level's age label and progress line. Its sections_passed also paces the interstitials.
class InternalLevelProgressionWidget : public Behaviour<InternalLevelProgressionWidget> {
  public:
    int32_t TEST_LEVEL_PROGRESS = 0;
    Ref<Label> age_text;
    Ref<Image> progress_line;
    Ref<Image> progress_FILL;
    Ref<RectTransform> progress_line_rect;
    Ref<RectTransform> actual_progress_line_rect;
    float base_width = 320.f;
    float level_increment_width = 130.f;
    glm::vec2 temp_size_delta{0.f};
    glm::vec3 temp_scale{1.f};
    int32_t temp_level_count = 0;
    float base_scale = 0.2756779f;
    float smaller_scale = 0.2270014f;
    int32_t level_count = 0;
    int32_t sections_passed = 0;
    float progress_base = 0.059f;
    glm::vec2 actual_progress_size_temp{0.f};

    void SetUp(int age, int level_count);
    void SetProgress(int sections_passed);

    // Line width for a level of `count` sections: 320 for three, 130 more (or less) per section.
    float WidthFor(int count) const;
    float ScaleFor(int count) const;

    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
