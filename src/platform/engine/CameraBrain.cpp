/*
 * Chooses one of the registered virtual cameras and turns it into a single CameraState, easing
 * over from the old view when the choice changes. Tick asks LiveCamera for the winner, samples it
 * through Pose and writes state_, while from_ and the two blend timers carry a change across
 * frames. Cameras are held as raw pointers, so a camera must be unregistered before it is freed.
 */
#include "platform/engine/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/VirtualCamera.h"

namespace sprout {
namespace {
CameraBrain* g_brain = nullptr;
float SmoothStep(float t) { return t * t * (3.f - 2.f * t); }
}  // namespace

CameraBrain::CameraBrain() { g_brain = this; }
CameraBrain::~CameraBrain() {
    // A newer brain may have taken the slot, and then it must stay.
    if (g_brain == this) g_brain = nullptr;
}
CameraBrain* CameraBrain::Current() { return g_brain; }

void CameraBrain::Register(VirtualCamera* cam) {
    Unregister(cam);
    cameras_.push_back(cam);
}

void CameraBrain::Unregister(VirtualCamera* cam) {
    std::erase(cameras_, cam);
    if (live_ == cam) live_ = nullptr;
}

VirtualCamera* CameraBrain::LiveCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : cameras_) {
        // On equal priority the later activation stamp wins.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activation_stamp() > best->activation_stamp()))
            best = c;
    }
    return best;
}

CameraState CameraBrain::Pose(const VirtualCamera* cam) const {
    CameraState s;
    s.position = cam->gameObject()->WorldPosition();
    s.ortho_size = cam->ortho_size;
    s.noise_amplitude = cam->noise_amplitude;
    if (Object* t = cam->look_at.get()) {
        s.has_look_at = true;
        s.look_at = t->WorldPosition();
    }
    return s;
}

void CameraBrain::Cut() {
    live_ = LiveCamera();
    if (live_) {
        state_ = Pose(live_);
        has_pose_ = true;
    }
    // Equal timers mean no blend, so the next Tick copies the pose directly.
    blend_elapsed_ = blend_duration_ = 0.f;
}

void CameraBrain::Tick(float dt) {
    VirtualCamera* now = LiveCamera();
    if (!now) return;  // keep the last pose
    if (now != live_) {
        // The very first camera is a cut; every later change blends from where we are.
        from_ = state_;
        live_ = now;
        blend_elapsed_ = 0.f;
        blend_duration_ = has_pose_ ? default_blend : 0.f;
        has_pose_ = true;
    }
    CameraState target = Pose(live_);
    // The target is sampled again every frame, so a blend follows a camera that is itself moving.
    if (blend_elapsed_ < blend_duration_) {
        blend_elapsed_ = std::min(blend_duration_, blend_elapsed_ + dt);
        // With a 2 second blend, 0.5 seconds in gives 0.25, eased to about 0.156.
        float t = SmoothStep(blend_elapsed_ / blend_duration_);
        state_.position = glm::mix(from_.position, target.position, t);
        state_.look_at = glm::mix(from_.look_at, target.look_at, t);
        state_.has_look_at = target.has_look_at || from_.has_look_at;
        state_.ortho_size = from_.ortho_size + (target.ortho_size - from_.ortho_size) * t;
        state_.noise_amplitude = target.noise_amplitude;
    } else {
        state_ = target;
    }
    // At amplitude 1 the drift stays within 0.02 units per axis.
    if (state_.noise_amplitude > 0.f && allow_noise) {
        // Small handheld drift; seeded random keeps headless runs repeatable.
        state_.position.x += Random::LooksRange(-1.f, 1.f) * 0.02f * state_.noise_amplitude;
        state_.position.y += Random::LooksRange(-1.f, 1.f) * 0.02f * state_.noise_amplitude;
    }
}

}  // namespace sprout
