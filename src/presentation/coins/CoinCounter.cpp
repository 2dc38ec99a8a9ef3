#include "presentation/coins/CoinCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Accessibility.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace sprout {
namespace {
constexpr glm::vec4 kGainColor{0x2e / 255.f, 0x7d / 255.f, 0x32 / 255.f, 1.f};  // a deep green, read on any panel
constexpr float kGainRise = 24.f;                                               // canvas units
constexpr float kGainBelow = -84.f;
}  // namespace

void CoinCounter::Write(int value) {
    shown_ = value;
    if (auto* label = GetComponent<Label>()) label->SetText(std::to_string(value));
}

void CoinCounter::ChangeTo(int value, bool count_up) {
    if (!known_) {
        known_ = true;
        counting_ = false;
        Write(value);
        return;
    }
    const int target = counting_ ? to_ : shown_;
    const int gain = value - target;
    if (gain > 0 && gain_text) {
        gain_text->SetText("+" + std::to_string(gain));
        gain_text->gameObject()->SetActive(true);
        gain_start_ = Time::time;
    }
    if (count_up && value != shown_) {
        from_ = shown_;
        to_ = value;
        count_start_ = Time::time;
        counting_ = true;
    } else {
        counting_ = false;
        Write(value);
    }
    Update();
}

void CoinCounter::Update() {
    if (counting_) {
        const float t = std::clamp(static_cast<float>((Time::time - count_start_) / kCountUpSeconds), 0.f, 1.f);
        const int before = shown_;
        Write(from_ + static_cast<int>(std::lround(static_cast<float>(to_ - from_) * t)));
        if (shown_ != before) Audio::Instance().PlayEffect("coin_tick");
        if (t >= 1.f) counting_ = false;
    }
    if (gain_start_ < 0.0) return;
    const bool still = Accessibility::ReduceMotion();
    const float g = static_cast<float>(Time::time - gain_start_);
    const float t = std::clamp(g / kGainSeconds, 0.f, 1.f);
    if (gain_text) {
        gain_text->color = kGainColor;
        gain_text->color.a = 1.f - t * t;
        if (auto* rt = gain_text->GetComponent<RectTransform>())
            rt->anchored_position.y = kGainBelow + (still ? 0.f : kGainRise * t);
    }
    if (badge) {
        const float p = std::clamp(g / kPopSeconds, 0.f, 1.f);
        const float s = still ? 1.f : 1.f + 0.18f * std::sin(p * 3.1415927f);
        badge->SetLocalScale({s, s});
    }
    if (t >= 1.f) {
        gain_start_ = -1.0;
        if (gain_text) gain_text->gameObject()->SetActive(false);
        if (badge) badge->SetLocalScale({1.f, 1.f});
    }
}

void CoinCounter::ForEachRef(RefVisitor& refs) { refs(gain_text, badge); }

CoinCounter* CoinCounter::Attach(Label* label, RectTransform* badge) {
    if (!label) return nullptr;
    auto* counter = label->gameObject()->AddComponent<CoinCounter>();
    counter->badge = badge;
    if (badge) {
        Object* gain = Object::Create("Gain", badge->gameObject());
        auto* rt = gain->AddComponent<RectTransform>();
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->anchored_position = {0.f, kGainBelow};
        rt->size_delta = {260.f, 70.f};
        auto* text = gain->AddComponent<Label>();
        text->font_size = 48.f;
        text->bold = true;
        text->raycast_target = false;
        counter->gain_text = text;
        gain->SetActive(false);
    }
    return counter;
}

}  // namespace sprout
