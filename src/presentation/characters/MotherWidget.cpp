/*
 * Gives the mother a face and a body movement for each reaction. DoAnimation is the combined entry
 * point: it picks the picture through SetExpression and fires the matching animator trigger.
 * SetExpression can also be used alone, as Start does to begin with the happy face.
 */
#include "presentation/characters/MotherWidget.h"

#include "foundation/GlobalVariables.h"
#include "platform/engine/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace sprout {

MotherWidget::MotherWidget()
    : idle_animation(Animator::StringToHash("idle")),
      no_no_animation(Animator::StringToHash("no_no")),
      small_clap_animation(Animator::StringToHash("small_clap")),
      large_clap_animation(Animator::StringToHash("large_clap")),
      dance_animation(Animator::StringToHash("dance")) {}

void MotherWidget::Start() { SetExpression(GlobalVariables::happy_expression); }

void MotherWidget::SetExpression(std::string_view expression) {
    // Stays null for an unknown expression, which leaves the current picture in place.
    const std::string* texture = nullptr;
    if (expression == GlobalVariables::surprized_expression)
        texture = &surprized_face;
    else if (expression == GlobalVariables::sad_expression)
        texture = &sad_face;
    else if (expression == GlobalVariables::happy_expression)
        texture = &happy_face;
    if (texture && face_material) face_material->sprite = *texture;
}

void MotherWidget::DoAnimation(MothersReaction reaction) {
    // The animator is optional here: without one, the face still changes and only the body
    // movement is skipped.
    auto trigger = [this](int32_t id) {
        if (my_animator) my_animator->SetTrigger(id);
    };
    switch (reaction) {
        case MothersReaction::idle:
            SetExpression(GlobalVariables::happy_expression);
            trigger(idle_animation);
            break;
        case MothersReaction::small_clap:
            SetExpression(GlobalVariables::happy_expression);
            trigger(small_clap_animation);
            break;
        case MothersReaction::large_clap:
            SetExpression(GlobalVariables::happy_expression);
            trigger(large_clap_animation);
            break;
        case MothersReaction::no_no:
            // The one reaction with a sad face; the others set the happy one, so a sad face does
            // not linger into the next reaction. The surprized face is reached only through
            // SetExpression.
            trigger(no_no_animation);
            SetExpression(GlobalVariables::sad_expression);
            break;
        case MothersReaction::dance:
            SetExpression(GlobalVariables::happy_expression);
            trigger(dance_animation);
            break;
    }
}

void MotherWidget::ForEachRef(RefVisitor& refs) {
    refs(my_animator, off_screen_position, on_screen_position, face_material);
}

}  // namespace sprout
