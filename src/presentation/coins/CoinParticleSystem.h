#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "presentation/coins/AnimationCurve.h"

namespace sprout {

// A burst of coin icons flying from spawn points to the coin counter. Purely visual: the
// caller has already paid and shown the coins when it starts a burst.
//
// Coins are made from `coin_template` when the pool runs dry and are never destroyed: a coin
// that lands goes back to the pool.
class CoinParticleSystem : public Behaviour<CoinParticleSystem> {
  public:
    static constexpr double kSpacing = 0.05;         // seconds between two coins leaving
    static constexpr double kFlightTime = 0.3;       // seconds of one flight
    static constexpr float kCurveAmplitude = 300.f;  // sideways units at a curve value of 1

    // The instance created last; callers start bursts through it.
    static Ref<CoinParticleSystem> coinParticleSystem;

    Ref<Object> coin_template;
    Ref<Object> coins_holder;
    int generation_limit = 0;
    Ref<Object> target;
    std::vector<AnimationCurve> curves;
    std::vector<Ref<Object>> start_positions;
    glm::vec3 vector1{1.f};
    glm::vec3 vector0{0.5f};
    std::vector<Ref<Object>> available_coins;
    Ref<Object> temp_coin;

    void SetUp(int coin_amount);
    void GenerateCoins();
    Sequence MoveCoin(Ref<Object> coin, Ref<Object> start_transform, double delay);

    void Awake() override;
    void OnDestroy() override;
    void ForEachRef(RefVisitor& refs) override;

    // Coins made so far (pooled and flying).
    int CoinsMade() const { return coins_made_; }
    int CoinsFlying() const { return coins_made_ - static_cast<int>(available_coins.size()); }

    // The effect on the UI: a full-screen holder over `canvas_parent`'s other children, a coin
    // template drawn with the coin icon, three spawn points around the screen's middle and
    // three gentle sideways curves, flying to `target` (the coin counter).
    static CoinParticleSystem* Create(Object* canvas_parent, Object* target);

    // Where an object is on the canvas (the centre of its rect), or in the world for objects
    // without a rect.
    static glm::vec2 PositionOf(const Object* o);

  private:
    void Place(Object* coin, glm::vec2 position) const;
    bool pool_created_ = false;
    int coins_made_ = 0;
};

}  // namespace sprout
