#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"

namespace sprout {

// A small particle effect for a flat game: each child object of the effect is one particle
// that, while playing, travels by `velocity` from where it was authored. Tears, sparkles and
// the like.
//  - Looping (`one_shot` false): a particle starts over after `lifetime`, staggered so the
//    stream looks continuous, until Stop.
//  - One shot (`one_shot` true): every particle leaves once, a little after the one before,
//    fades as it goes, and when the last has faded the effect hides its object. Showing the
//    object again plays it again.
class ParticleEffect : public Behaviour<ParticleEffect> {
  public:
    glm::vec3 velocity{0.f, -1.f, 0.f};  // world units per second
    float lifetime = 0.6f;               // seconds of one particle's travel
    bool play_on_awake = false;          // also: plays each time the object is shown
    bool one_shot = false;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds a one-shot play lasts.
    float OneShotLength() const { return lifetime * 1.5f; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void KnowHomes();
    // The particles (the object's children) as they are now, in a list that stays this
    // effect's: valid until the next call.
    const std::vector<Object*>& Particles();
    void ShowParticles(bool show);
    float Stagger(size_t i, size_t n) const;
    bool playing_ = false;
    bool awake_ = false;
    float time_ = 0.f;
    std::vector<glm::vec3> homes_;
    std::vector<Object*> particles_;
};

}  // namespace sprout
