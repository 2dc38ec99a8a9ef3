#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldRule.h"

namespace sprout {

class Animator;
class SpriteRenderer;

// How a flat character shows its animator's state: a bob, a sway and a pulse of its body, and
// optionally a pose layer picture (the mother's arms) per state. Also turns the face animator's
// "look_x"/"look_y" into a small offset of the face layer, so the gaze can be seen.
class RigPose : public Behaviour<RigPose> {
  public:
    struct Pose {
        std::string state;
        float bob = 0.f;        // world units, up
        float sway = 0.f;       // degrees about the feet
        float pulse = 0.f;      // fraction of the scale
        float frequency = 1.f;  // cycles per second
        std::string layer;      // pose layer picture; empty hides the layer

        // As content/characters/rig.json gives it, under its state's name.
        template <typename Field>
        static void ForEachField(Field&& field) {
            field("bob", &Pose::bob);
            field("sway", &Pose::sway);
            field("pulse", &Pose::pulse);
            field("frequency", &Pose::frequency);
            field("layer", &Pose::layer);
        }
    };
    Animator* animator = nullptr;
    Object* body = nullptr;  // the moved part (the model's visual root)
    SpriteRenderer* pose_layer = nullptr;
    std::vector<Pose> poses;
    Animator* gaze_animator = nullptr;
    Object* gaze_target = nullptr;  // moved by the gaze
    float gaze_range = 0.04f;       // world units at a full look

    const Pose* Find(const std::string& state) const;
    void Update() override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    glm::vec3 gaze_base_{0.f};
    bool gaze_base_set_ = false;
    const Pose* pose_ = nullptr;  // of the animator's state numbered pose_serial_
    uint64_t pose_serial_ = UINT64_MAX;
    const Pose* poses_seen_ = nullptr;
    size_t poses_count_ = 0;
};

// A closed-eyes picture over the face, drawn while the watched open-eye object is hidden.
class EyelidLayer : public Behaviour<EyelidLayer> {
  public:
    Object* watched_eye = nullptr;
    SpriteRenderer* lids = nullptr;
    void Update() override;
    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
