#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"

namespace sprout {

class RectTransform;

// Confetti on a canvas: when its object is shown, every child bursts out from where it was
// authored, falls, fades and is hidden again after `duration`; the next showing plays it
// anew. With reduced motion the burst is not shown at all.
class ConfettiBurst : public Behaviour<ConfettiBurst> {
  public:
    float duration = 1.6f;
    float spread = 420.f;   // canvas units a second, outward
    float gravity = 900.f;  // canvas units a second squared, down
    // How high above its object's centre a piece may fly (canvas units), so a burst under a
    // title never lands on it; none when negative.
    float ceiling = -1.f;

    void OnEnable() override;
    void Update() override;

  private:
    struct Bit {
        RectTransform* rect = nullptr;
        glm::vec2 home{0.f};
        glm::vec2 velocity{0.f};
    };
    std::vector<Bit> bits_;
    double started_ = 0.0;
    bool homes_known_ = false;
};

}  // namespace sprout
