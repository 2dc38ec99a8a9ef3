#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace sprout {

// A small looping particle effect for a flat game: each child object of the effect is one
// particle that, while playing, travels by `velocity` and starts over after `lifetime`,
// staggered so the stream looks continuous. Tears, sparkles and the like.
class ParticleEffect : public Behaviour<ParticleEffect> {
  public:
    glm::vec3 velocity{0.f, -1.f, 0.f};  // world units per second
    float lifetime = 0.6f;               // seconds before a particle starts over
    bool play_on_awake = false;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }

    void Awake() override;
    void Update() override;

  private:
    void ShowParticles(bool show);
    bool playing_ = false;
    float time_ = 0.f;
};

}  // namespace sprout
