#pragma once
#include <glm/glm.hpp>

#include "platform/engine/FieldRule.h"
#include "presentation/ui_kit/UiRect.h"

namespace sprout {

// The rating prompt's layout (the "rate_us" part of content/ui/level_layout.json): a row of stars
// and the way out, then a thank-you with its own.
struct RateUsLayout {
    glm::vec2 panel_size{0.f};
    UiRect stars;
    glm::vec2 star_size{0.f};
    float star_step = 0.f;  // from one star's centre to the next
    UiRect no_button, close_button;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("panel_size", &RateUsLayout::panel_size, FieldRule::Required());
        field("stars", &RateUsLayout::stars, FieldRule::Required());
        field("star_size", &RateUsLayout::star_size, FieldRule::Required());
        field("star_step", &RateUsLayout::star_step, FieldRule::Required());
        field("no_button", &RateUsLayout::no_button, FieldRule::Required());
        field("close_button", &RateUsLayout::close_button, FieldRule::Required());
    }
};

}  // namespace sprout
