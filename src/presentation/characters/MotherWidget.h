#pragma once
#include <string>
#include <string_view>

#include "foundation/Identifiers.h"
#include "platform/engine/Component.h"

namespace sprout {

class Animator;
class SpriteRenderer;

// The parent figure who slides in after an answer and reacts to it. Her face is a sprite layer
// whose picture (the "_BaseMap" texture) shows the expression.
class MotherWidget : public Behaviour<MotherWidget> {
  public:
    Animator* my_animator = nullptr;  // triggers "idle", "no_no", "small_clap", "large_clap", "dance"
    Object* off_screen_position = nullptr;
    Object* on_screen_position = nullptr;
    int32_t idle_animation = 0;
    int32_t no_no_animation = 0;
    int32_t small_clap_animation = 0;
    int32_t large_clap_animation = 0;
    int32_t dance_animation = 0;
    SpriteRenderer* face_material = nullptr;
    std::string happy_face;
    std::string surprized_face;
    std::string sad_face;
    std::string base_map_id = "_BaseMap";

    MotherWidget();

    void SetExpression(std::string_view expression);
    void DoAnimation(MothersReaction reaction);

    void Start() override;
    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
