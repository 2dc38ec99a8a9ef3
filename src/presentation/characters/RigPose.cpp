/*
 * Turns animator state into visible motion on each Update. RigPose maps the body's current state
 * to a pose that moves, tilts and scales the body, and shifts the gaze target by the look floats;
 * EyelidLayer draws the lids while the watched eye is hidden.
 */
#include "presentation/characters/RigPose.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace sprout {

const RigPose::Pose* RigPose::Find(const std::string& state) const {
    for (const Pose& p : poses)
        if (p.state == state) return &p;
    return nullptr;
}

void RigPose::Update() {
    if (animator && body) {
        // The pose is looked up again when the animator enters a state (or the poses change).
        if (pose_serial_ != animator->StateSerial() || poses_seen_ != poses.data() || poses_count_ != poses.size()) {
            // The cached pointer points into the vector's storage, so a new address or size forces
            // a fresh lookup.
            pose_ = Find(animator->CurrentState());
            pose_serial_ = animator->StateSerial();
            poses_seen_ = poses.data();
            poses_count_ = poses.size();
        }
        const Pose* pose = pose_;
        const float t = animator->StateTime();
        // With frequency 0.5, t = 0.5 gives a phase of pi/2: full sway, bob and pulse. Bob uses
        // the absolute sine, so it rises twice per cycle and, if positive, never dips below rest.
        // Without a pose the body returns to rest.
        const float phase = pose ? 2.f * std::numbers::pi_v<float> * pose->frequency * t : 0.f;
        body->transform.local_position = glm::vec3(0.f, pose ? pose->bob * std::abs(std::sin(phase)) : 0.f, 0.f);
        body->transform.local_euler = glm::vec3(0.f, 0.f, pose ? pose->sway * std::sin(phase) : 0.f);
        body->transform.local_scale = glm::vec3(1.f + (pose ? pose->pulse * std::sin(phase) : 0.f));
        if (pose_layer) {
            const bool show = pose && !pose->layer.empty();
            if (show) pose_layer->sprite = pose->layer;
            pose_layer->SetEnabled(show);
        }
    }
    if (gaze_animator && gaze_target) {
        // The rest position is taken once; otherwise each frame's offset would add to the last.
        if (!gaze_base_set_) {
            gaze_base_ = gaze_target->transform.local_position;
            gaze_base_set_ = true;
        }
        static const int32_t look_x = Animator::StringToHash("look_x"), look_y = Animator::StringToHash("look_y");
        glm::vec2 look(gaze_animator->GetFloat(look_x), gaze_animator->GetFloat(look_y));
        gaze_target->transform.local_position = gaze_base_ + glm::vec3(look * gaze_range, 0.f);
    }
}

void RigPose::ForEachRef(RefVisitor& refs) { refs(animator, body, pose_layer, gaze_animator, gaze_target); }

void EyelidLayer::Update() {
    if (lids && watched_eye) lids->SetEnabled(!watched_eye->activeSelf());
}

void EyelidLayer::ForEachRef(RefVisitor& refs) { refs(watched_eye, lids); }

}  // namespace sprout
