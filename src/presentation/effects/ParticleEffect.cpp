#include "presentation/effects/ParticleEffect.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace sprout {

void ParticleEffect::Awake() {
    if (play_on_awake)
        Play();
    else
        ShowParticles(false);
}

void ParticleEffect::Play() {
    if (!playing_) time_ = 0.f;
    playing_ = true;
    ShowParticles(true);
}

void ParticleEffect::Stop() {
    playing_ = false;
    ShowParticles(false);
}

void ParticleEffect::ShowParticles(bool show) {
    for (Object* p : object().Children()) {
        p->SetActive(show);
        if (!show) p->transform.local_position = glm::vec3(0.f);
    }
}

void ParticleEffect::Update() {
    if (!playing_ || lifetime <= 0.f) return;
    time_ += Time::deltaTime;
    auto particles = object().Children();
    const float n = static_cast<float>(particles.size());
    for (size_t i = 0; i < particles.size(); ++i) {
        float age = std::fmod(time_ + lifetime * static_cast<float>(i) / n, lifetime);
        particles[i]->transform.local_position = velocity * age;
    }
}

}  // namespace sprout
