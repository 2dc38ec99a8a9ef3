#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Component.h"

namespace sprout {

class SpriteRenderer;

// A simpler face: blinks by swapping the face picture ("_MainTex") and lets the eyes wander by
// offsetting the face layer ("eyes_offset").
class FaceAnimator : public Behaviour<FaceAnimator> {
  public:
    SpriteRenderer* face_material = nullptr;
    glm::vec2 resulting_eyes_vector{0.f};
    float max_eyes_x = 0.05f;
    float max_eyes_y = 0.05f;
    std::string eyes_opened_face;
    std::string eyes_closed_face;
    std::array<float, 4> blink_times{0.5f, 1.0f, 1.5f, 2.0f};
    bool allowed_to_blink = true;

    Sequence Blink();
    void SetEyesState(bool open);

    void Start() override;
    void Update() override;
    void ForEachRef(RefVisitor& refs) override { refs(face_material); }

  private:
    glm::vec3 base_position_{0.f};
};

}  // namespace sprout
