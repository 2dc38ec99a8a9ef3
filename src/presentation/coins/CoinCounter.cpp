/*
 * Shows a coin total on a label and turns changes of it into feedback timed by two separate
 * clocks. ChangeTo starts them, count_start_ for the running number and gain_start_ for the
 * floating tag and the badge's pop, and Update plays both from the current time until they run
 * out. PlaceGain chooses the tag's home when a gain starts, and Update adds the rise to that home.
 * Attach builds the tag under the badge; without a badge the number still works alone.
 */
#include "presentation/coins/CoinCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Accessibility.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ui_kit/GenericWindowWidget.h"
#include "presentation/ui_kit/UiStyle.h"

namespace sprout {
namespace {
constexpr glm::vec4 kGainColor{0x2e / 255.f, 0x7d / 255.f, 0x32 / 255.f, 1.f};  // a deep green, read on any panel
constexpr float kGainRise = 24.f;                                               // canvas units
constexpr float kGainGap = 16.f;  // between the badge and a "+N" beside it
constexpr glm::vec2 kGainSize{220.f, 70.f};

// The comparisons are strict, so rectangles that merely share an edge do not meet.
bool Meet(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The panels of the windows open on the badge's canvas, at their laid-out size (a window
// popping in is scaled down for a moment; its place is where it ends).
std::vector<Rect> OpenWindowPanels(const Object* badge) {
    // Windows need not lie under the badge, so the search starts from the topmost parent.
    const Object* root = badge;
    while (root->parent()) root = root->parent();
    std::vector<Rect> panels;
    for (GenericWindowWidget* w : root->GetComponentsInChildren<GenericWindowWidget>()) {
        const Object* window = w->gameObject();
        const Object* panel = window->Find("Panel");
        auto* panel_rt = panel ? panel->GetComponent<RectTransform>() : nullptr;
        auto* window_rt = window->GetComponent<RectTransform>();
        if (!panel_rt || !window_rt || !panel->activeInHierarchy()) continue;
        const Rect frame = window_rt->WorldRect();
        const Rect local = panel_rt->LocalRect();
        panels.push_back({frame.x + local.x, frame.y + local.y, local.width, local.height});
    }
    return panels;
}
}  // namespace

// Below the badge, unless an open window lies there (the birthday's reward is counted under
// its window): then beside the badge, on the side towards the middle of the screen.
void CoinCounter::PlaceGain() {
    auto* rt = gain_text ? RectOfGain() : nullptr;
    if (!rt || !badge) return;
    const Rect b = badge->WorldRect();
    const glm::vec2 centre = b.Center();
    // A badge 200 units wide that covers 100 canvas units gives 0.5. The floor of 1 keeps a badge
    // of zero width from dividing by zero.
    const float scale = b.width / std::max(1.f, badge->size_delta.x);  // canvas units per badge unit
    // The tag grows with the text size, so its "+N" does too.
    const glm::vec2 size = kGainSize * Label::TextScale();
    rt->size_delta = size;
    // Measured from centre to centre, downwards: for a badge 80 high at text scale 1 this is -(40
    // + 4 + 35) = -79.
    const float below_y = -(badge->size_delta.y * 0.5f + kGainGap * 0.25f + size.y * 0.5f);
    // The tested area is kGainRise taller than the tag, so it covers the whole float upwards and
    // not just the starting place.
    const Rect below{centre.x - size.x * 0.5f * scale, centre.y + (below_y - size.y * 0.5f) * scale, size.x * scale,
                     (size.y + kGainRise) * scale};
    gain_home_ = {0.f, below_y};
    for (const Rect& panel : OpenWindowPanels(badge->gameObject()))
        if (Meet(below, panel)) {
            // A badge in the right half sends the tag left, any other sends it right. With a badge
            // 200 wide and a tag 220 wide the centres end up 100 + 16 + 110 = 226 units apart.
            const float side = centre.x > Canvas::kReferenceWidth * 0.5f ? -1.f : 1.f;
            gain_home_ = {side * (badge->size_delta.x * 0.5f + kGainGap + size.x * 0.5f), 0.f};
            break;
        }
    rt->anchored_position = gain_home_;
}

void CoinCounter::Write(int value) {
    shown_ = value;
    if (auto* label = GetComponent<Label>()) label->SetText(std::to_string(value));
}

void CoinCounter::ChangeTo(int value, bool count_up) {
    // No earlier total is known yet, so comparing with the initial 0 would show the whole balance
    // as a gain.
    if (!known_) {
        known_ = true;
        counting_ = false;
        Write(value);
        return;
    }
    // While counting, the label lags behind, so the gain is measured from the total being counted
    // to. On the way from 10 to 20 with 14 shown, a new total of 25 floats "+5", not "+11".
    const int target = counting_ ? to_ : shown_;
    const int gain = value - target;
    if (gain > 0 && gain_text) {
        gain_text->SetText("+" + std::to_string(gain));
        GainObject()->SetActive(true);
        gain_start_ = Time::time;
        PlaceGain();
    }
    if (count_up && value != shown_) {
        // Starting from the number on screen lets a new count take over a running one without a
        // jump.
        from_ = shown_;
        to_ = value;
        count_start_ = Time::time;
        counting_ = true;
    } else {
        // Also ends a running count, which would otherwise overwrite this value in the next
        // Update.
        counting_ = false;
        Write(value);
    }
    // Applies time zero at once, so the tag does not appear with the faded colour left by the last
    // gain.
    Update();
}

void CoinCounter::Update() {
    if (counting_) {
        const float t = std::clamp(static_cast<float>((Time::time - count_start_) / kCountUpSeconds), 0.f, 1.f);
        const int before = shown_;
        // Rounds to the nearest coin: 10 to 13 at half time is 10 + lround(1.5) = 12.
        Write(from_ + static_cast<int>(std::lround(static_cast<float>(to_ - from_) * t)));
        // Ticks at most once a frame, even when the number skips several coins, and stays silent
        // while it rounds to the same one.
        if (shown_ != before) Audio::Instance().PlayEffect("coin_tick");
        if (t >= 1.f) counting_ = false;
    }
    // A negative start marks that no gain is playing.
    if (gain_start_ < 0.0) return;
    const bool still = Accessibility::ReduceMotion();
    const float g = static_cast<float>(Time::time - gain_start_);
    const float t = std::clamp(g / kGainSeconds, 0.f, 1.f);
    // The square holds the tag readable early on: it is still 75% opaque at half time.
    if (gain_chip) gain_chip->color.a = 1.f - t * t;
    if (gain_text) {
        gain_text->color = kGainColor;
        gain_text->color.a = 1.f - t * t;
        if (auto* rt = RectOfGain()) rt->anchored_position = gain_home_ + glm::vec2{0.f, still ? 0.f : kGainRise * t};
    }
    if (badge) {
        const float p = std::clamp(g / kPopSeconds, 0.f, 1.f);
        // Half a sine wave: the badge swells to 1.18 halfway through the pop and is back at 1
        // while the tag is still fading.
        const float s = still ? 1.f : 1.f + 0.18f * std::sin(p * 3.1415927f);
        badge->SetLocalScale({s, s});
    }
    if (t >= 1.f) {
        gain_start_ = -1.0;
        if (gain_text) GainObject()->SetActive(false);
        if (badge) badge->SetLocalScale({1.f, 1.f});
    }
}

// The "+N"'s tag: the label's parent.
Object* CoinCounter::GainObject() const { return gain_text->gameObject()->parent(); }
// Needs gain_text to be set; the callers check it first.
RectTransform* CoinCounter::RectOfGain() const { return GainObject()->GetComponent<RectTransform>(); }

void CoinCounter::ForEachRef(RefVisitor& refs) { refs(gain_text, gain_chip, badge); }

CoinCounter* CoinCounter::Attach(Label* label, RectTransform* badge) {
    if (!label) return nullptr;
    auto* counter = label->gameObject()->AddComponent<CoinCounter>();
    counter->badge = badge;
    if (badge) {
        Object* gain = Object::Create("Gain", badge->gameObject());
        auto* rt = gain->AddComponent<RectTransform>();
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->size_delta = kGainSize;
        // A small white tag of the badge's shape, so the "+N" reads over any scene.
        auto* chip = gain->AddComponent<Image>();
        UiStyle::Apply(chip, UiStyle::kBadge, UiStyle::kPanelWhite);
        chip->raycast_target = false;
        counter->gain_chip = chip;
        Object* caption = Object::Create("Text", gain);
        caption->AddComponent<RectTransform>()->Stretch();
        auto* text = caption->AddComponent<Label>();
        text->padding = UiStyle::Shape(UiStyle::kBadge).text_padding;
        text->font_size = 48.f;
        text->bold = true;
        text->raycast_target = false;
        counter->gain_text = text;
        gain->SetActive(false);
    }
    return counter;
}

}  // namespace sprout
