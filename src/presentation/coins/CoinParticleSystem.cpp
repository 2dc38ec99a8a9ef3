/*
 * Flies pooled coin icons from randomly chosen spawn points to a target. SetUp stores the amount
 * and GenerateCoins takes a pooled coin, or copies the template, for each flight and starts a
 * MoveCoin sequence with a growing delay. The sequence moves its coin frame by frame and hands it
 * back to available_coins on landing, ready for a later burst. Create wires up the template, spawn
 * points and curves that GenerateCoins insists on.
 */
#include "presentation/coins/CoinParticleSystem.h"

#include <algorithm>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/effects/Motion.h"

namespace sprout {

Ref<CoinParticleSystem> CoinParticleSystem::coinParticleSystem;

void CoinParticleSystem::Awake() { coinParticleSystem = this; }

void CoinParticleSystem::OnDestroy() {
    // An older instance may be destroyed after a newer one has awoken, and must not clear the
    // newer one's pointer.
    if (coinParticleSystem.get() == this) coinParticleSystem = nullptr;
}

void CoinParticleSystem::SetUp(int coin_amount) {
    // The pool is emptied on the first burst only, so later bursts reuse the coins that have
    // landed.
    if (!pool_created_) {
        available_coins.clear();
        pool_created_ = true;
    }
    // MoveCoin grows a coin from vector0 to vector1, that is from half to full size.
    vector1 = glm::vec3(1.f);
    vector0 = glm::vec3(0.5f);
    generation_limit = coin_amount;
    GenerateCoins();
}

void CoinParticleSystem::GenerateCoins() {
    // An amount of zero or less ends here, before missing wiring could be logged as an error.
    if (generation_limit <= 0) return;
    if (start_positions.empty() || curves.empty() || !coin_template) {
        Log::Error("CoinParticleSystem: needs a coin template, a spawn point and a curve");
        return;
    }
    for (int i = 0; i < generation_limit; ++i) {
        // Landed coins may have gone with their scene's objects; skip any that did.
        while (!available_coins.empty() && !available_coins.front()) available_coins.erase(available_coins.begin());
        if (!available_coins.empty()) {
            temp_coin = available_coins.front();
            available_coins.erase(available_coins.begin());
        } else {
            Object* parent = coins_holder ? coins_holder.get() : gameObject();
            Object* made = Object::Instantiate(*coin_template, parent);
            made->SetName("Coin" + std::to_string(coins_made_));
            made->SetActive(false);
            // The coin joins the pool only on landing, so CoinsFlying also counts coins still
            // waiting to leave.
            ++coins_made_;
            temp_coin = made;
        }
        Ref<Object> start = start_positions[Random::LooksRange(0, static_cast<int>(start_positions.size()))];
        // Ten coins leave over 9 * 0.05 = 0.45 seconds, and the last lands about 0.75 seconds
        // after the burst began.
        StartSequence(MoveCoin(temp_coin, start, static_cast<double>(i) * kSpacing));
    }
}

// The references are taken by value because the sequence outlives the loop that starts it, which
// reuses temp_coin for the next coin. The coin is looked up again after each wait, as it may have
// been destroyed meanwhile.
Sequence CoinParticleSystem::MoveCoin(Ref<Object> coin, Ref<Object> start_transform, double delay) {
    if (delay > 0.0) co_await Wait(delay);
    Object* c = coin.get();
    if (!c) co_return;
    const glm::vec2 start = PositionOf(start_transform.get());
    c->SetActive(true);
    Audio::Instance().PlayEffect("coin_flight");
    Place(c, start);
    const double start_time = Time::time;
    // Held by reference across frames, so the curves vector must not change while coins are
    // flying.
    const AnimationCurve& curve = curves[Random::LooksRange(0, static_cast<int>(curves.size()))];
    while (true) {
        c = coin.get();
        if (!c) co_return;
        const float t = static_cast<float>((Time::time - start_time) / kFlightTime);
        // Both ends are read again each frame, so a moving counter is followed.
        const glm::vec2 from = start_transform ? PositionOf(start_transform.get()) : start;
        // With no target the coin stays at its start, apart from the sideways curve.
        const glm::vec2 to = target ? PositionOf(target.get()) : from;
        glm::vec2 p = motion::Lerp(from, to, motion::Clamp01(t));
        // The curve gets the unclamped t, which may pass 1 on the last frame; its own wrap mode
        // settles that. A value of 0.35 shifts the coin 105 units sideways.
        p.x += curve.Evaluate(t) * kCurveAmplitude;
        Place(c, p);
        // Full size is reached after a quarter of the flight, 0.075 seconds.
        c->transform.local_scale = motion::Lerp(vector0, vector1, motion::Clamp01(4.f * t));
        if (t >= 1.f) {
            // Hidden before it is pooled, since a reused coin must stay unseen until its delay is
            // over.
            c->SetActive(false);
            available_coins.push_back(coin);
            co_return;
        }
        co_await EndOfFrame();
    }
}

glm::vec2 CoinParticleSystem::PositionOf(const Object* o) {
    if (!o) return glm::vec2(0.f);
    if (auto* rt = o->GetComponent<RectTransform>()) return rt->WorldRect().Center();
    return glm::vec2(o->WorldPosition());
}

void CoinParticleSystem::Place(Object* coin, glm::vec2 position) const {
    auto* rt = coin->GetComponent<RectTransform>();
    if (!rt) {
        // Without a rect the coin moves in the world and keeps its own depth.
        coin->SetWorldPosition(glm::vec3(position, coin->WorldPosition().z));
        return;
    }
    // A coin hangs from its holder's bottom-left corner: canvas point = offset + scale * local.
    const RectTransform::Frame holder = RectTransform::FrameOf(coin->parent());
    glm::vec2 scale = holder.scale;
    if (scale.x == 0.f) scale.x = 1.f;  // a holder squashed flat: nothing sensible to show anyway
    if (scale.y == 0.f) scale.y = 1.f;
    const glm::vec2 local = (position - holder.offset) / scale;
    rt->anchor_min = rt->anchor_max = glm::vec2(0.f);
    // Anchored positions count from the holder's corner, not its origin. With offset 100, scale 2
    // and a left edge at -50, canvas x 300 is local 100 and anchored 150.
    rt->anchored_position = local - holder.local.Min();
}

void CoinParticleSystem::ForEachRef(RefVisitor& refs) {
    refs(coin_template, coins_holder, target, start_positions);
    refs.Fresh(available_coins);
    refs.Fresh(temp_coin);
}

CoinParticleSystem* CoinParticleSystem::Create(Object* canvas_parent, Object* target_object) {
    Object* holder = Object::Create("CoinFlight", canvas_parent);
    holder->AddComponent<RectTransform>()->Stretch();
    auto* system = holder->AddComponent<CoinParticleSystem>();
    system->coins_holder = holder;
    system->target = target_object;

    Object* coin = Object::Create("CoinTemplate", holder);
    // Stays inactive: it is copied, not flown.
    coin->SetActive(false);
    auto* coin_rt = coin->AddComponent<RectTransform>();
    coin_rt->Place({0.f, 0.f}, {0.f, 0.f}, {90.f, 90.f});
    auto* image = coin->AddComponent<Image>();
    image->sprite = "ui/coin.svg";
    image->preserve_aspect = true;
    image->raycast_target = false;
    system->coin_template = coin;

    const glm::vec2 spawns[] = {{-220.f, -80.f}, {0.f, 40.f}, {220.f, -80.f}};
    for (int i = 0; i < 3; ++i) {
        Object* s = Object::Create("Spawn" + std::to_string(i), holder);
        s->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, spawns[i], {10.f, 10.f});
        system->start_positions.push_back(s);
    }
    using K = AnimationCurve::Key;
    // Two mirrored arcs and a shallow S. All begin and end at 0, so the coins leave from the spawn
    // point and land on the target.
    system->curves = {AnimationCurve({K{0.f, 0.f}, K{0.5f, 0.35f}, K{1.f, 0.f}}),
                      AnimationCurve({K{0.f, 0.f}, K{0.5f, -0.35f}, K{1.f, 0.f}}),
                      AnimationCurve({K{0.f, 0.f}, K{0.3f, 0.15f}, K{0.7f, -0.1f}, K{1.f, 0.f}})};
    return system;
}

}  // namespace sprout
