#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace sprout {

class VirtualCamera;

struct CameraState {
    glm::vec3 position{0.f, 0.f, -10.f};
    glm::vec3 look_at{0.f};
    bool has_look_at = false;
    float ortho_size = 5.f;
    float noise_amplitude = 0.f;
};

// Follows the live virtual camera and blends from the previous one over `default_blend`
// seconds of game time. One per engine run; the renderer reads State().
class CameraBrain {
  public:
    CameraBrain();
    ~CameraBrain();
    static CameraBrain* Current();

    float default_blend = 2.f;
    // Off when the player asks for reduced motion: cameras hold still instead of drifting.
    static inline bool allow_noise = true;

    void Register(VirtualCamera* cam);
    void Unregister(VirtualCamera* cam);
    VirtualCamera* LiveCamera() const;
    bool IsBlending() const { return blend_elapsed_ < blend_duration_; }
    const CameraState& State() const { return state_; }
    // Called once a frame by the engine's late hook.
    void Tick(float dt);
    // Jump to the live camera without a blend.
    void Cut();
    uint64_t NextStamp() { return ++stamp_; }

  private:
    CameraState Pose(const VirtualCamera* cam) const;
    std::vector<VirtualCamera*> cameras_;
    VirtualCamera* live_ = nullptr;
    CameraState from_;
    CameraState state_;
    float blend_elapsed_ = 0.f;
    float blend_duration_ = 0.f;
    uint64_t stamp_ = 0;
    bool has_pose_ = false;
};

}  // namespace sprout
