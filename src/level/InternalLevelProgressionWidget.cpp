/*
 * Sizes the progress line to the number of sections and fills it as they are reached. SetUp has to
 * run before SetProgress, which divides by the stored level_count.
 */
#include "level/InternalLevelProgressionWidget.h"

#include <string>

#include "platform/engine/Log.h"
#include "presentation/global/GlobalSystemsManager.h"

namespace sprout {

// Five sections give 320 + 2 * 130 = 580.
float InternalLevelProgressionWidget::WidthFor(int count) const {
    if (count == 3) return base_width;
    return base_width + level_increment_width * static_cast<float>(count - 3);
}

// The smaller scale makes up for the added width: eight sections come to 970 * 0.2757, about 267,
// and nine to 1100 * 0.2270, about 250.
float InternalLevelProgressionWidget::ScaleFor(int count) const { return count <= 8 ? base_scale : smaller_scale; }

void InternalLevelProgressionWidget::SetUp(int age, int count) {
    level_count = count;
    if (Label* label = age_text.get())
        label->SetText(GlobalSystemsManager::Translate("age", "AGE") + " " + std::to_string(age));
    temp_level_count = count;
    FAIL_IF_UNWIRED(progress_line_rect);
    RectTransform* line = progress_line_rect.get();
    // Only the width depends on the count, so the authored height is read and written back.
    float height = line->size_delta.y;
    float scale = ScaleFor(count);
    temp_scale = glm::vec3(scale);
    line->gameObject()->transform.local_scale = temp_scale;
    temp_size_delta = {WidthFor(count), height};
    line->size_delta = temp_size_delta;
}

void InternalLevelProgressionWidget::SetProgress(int n) {
    // Stored even without a fill image, because HomeButtonPressed reads it.
    sections_passed = n;
    if (Image* fill = progress_FILL.get()) {
        // A level without sections has nothing to fill; keep it empty rather than divide by zero.
        fill->SetFillAmount(level_count > 0 ? (1.f / static_cast<float>(level_count)) * static_cast<float>(n) : 0.f);
    }
}

void InternalLevelProgressionWidget::ForEachRef(RefVisitor& refs) {
    refs(age_text, progress_line, progress_FILL, progress_line_rect, actual_progress_line_rect);
}

}  // namespace sprout
