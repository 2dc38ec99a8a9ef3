/*
 * Moves an object's children along a straight line from their recorded starting positions, and
 * shows or hides them as the effect plays. A position is worked out afresh from home, velocity and
 * age, so no error builds up in the transforms; time_ is the one clock the particles share. Homes
 * and particles are matched by child index, so KnowHomes has to run before the two lists are read
 * together.
 */
#include "presentation/effects/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace sprout {

void ParticleEffect::KnowHomes() {
    const Object& o = object();
    // Only children past the recorded ones are read, so a particle already in flight keeps its
    // first home.
    for (size_t i = homes_.size(); i < o.ChildCount(); ++i) homes_.push_back(o.Child(i)->transform.local_position);
}

const std::vector<Object*>& ParticleEffect::Particles() {
    // Every frame while it plays: the list is kept rather than made anew.
    particles_.clear();
    for (size_t i = 0; i < object().ChildCount(); ++i) particles_.push_back(object().Child(i));
    return particles_;
}

void ParticleEffect::Awake() {
    KnowHomes();
    awake_ = true;
    if (play_on_awake)
        Play();
    else
        ShowParticles(false);
}

void ParticleEffect::OnEnable() {
    // Shown again: a one-shot reveal plays anew (the first showing is Awake's).
    if (awake_ && play_on_awake && one_shot) {
        // Makes Play rewind the clock, which it leaves alone while the effect is playing.
        playing_ = false;
        Play();
    }
}

void ParticleEffect::Play() {
    if (!playing_) time_ = 0.f;
    playing_ = true;
    ShowParticles(true);
    Update();
}

void ParticleEffect::Stop() {
    playing_ = false;
    ShowParticles(false);
}

void ParticleEffect::ShowParticles(bool show) {
    KnowHomes();
    const std::vector<Object*>& particles = Particles();
    for (size_t i = 0; i < particles.size(); ++i) {
        particles[i]->SetActive(show);
        if (!show) particles[i]->transform.local_position = homes_[i];
    }
}

float ParticleEffect::Stagger(size_t i, size_t n) const {
    // With four particles and a lifetime of 0.6, a loop offsets them by 0, 0.15, 0.3 and 0.45
    // seconds. A one shot halves that: the last leaves at 0.225 and ends at 0.825, inside
    // OneShotLength's 0.9.
    return n == 0 ? 0.f : (one_shot ? 0.5f : 1.f) * lifetime * static_cast<float>(i) / static_cast<float>(n);
}

void ParticleEffect::Update() {
    if (!playing_ || lifetime <= 0.f) return;
    const std::vector<Object*>& particles = Particles();
    KnowHomes();
    for (size_t i = 0; i < particles.size(); ++i) {
        float age = 0.f;
        if (one_shot) {
            age = time_ - Stagger(i, particles.size());
            const bool flying = age >= 0.f && age <= lifetime;
            particles[i]->SetActive(flying);
            if (!flying) continue;
            if (auto* sprite = particles[i]->GetComponent<SpriteRenderer>()) sprite->color.a = 1.f - age / lifetime;
        } else {
            age = std::fmod(time_ + Stagger(i, particles.size()), lifetime);
        }
        particles[i]->transform.local_position = homes_[i] + velocity * age;
    }
    time_ += Time::deltaTime;
    if (one_shot && time_ > OneShotLength()) {
        Stop();
        object().SetActive(false);  // over: nothing of it stays on screen
    }
}

}  // namespace sprout
