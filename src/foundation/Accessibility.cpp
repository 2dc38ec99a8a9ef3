/*
 * Keeps the player's choices in the preference store and passes them to the parts that act on
 * them: label scale, camera noise, caret blink and effect level. Load passes on the stored values,
 * and later the setters store a new value first and then apply it. The colour-safe choice is only
 * stored, so whoever draws the meters has to ask for it.
 */
#include "foundation/Accessibility.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/audio/Audio.h"
#include "platform/engine/CameraBrain.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

namespace sprout::Accessibility {
namespace {

// An exact match, not the nearest size: 125 stays 125, but 140 gives 100.
int Snap(int percent) {
    for (int size : kTextSizes)
        if (size == percent) return size;
    return kTextSizes[0];
}

// An on/off choice read again only after the store changed: the meters ask every frame.
struct CachedFlag {
    const char* key;
    // Stands for no revision seen yet, so the first Get reads the store.
    uint64_t seen = UINT64_MAX;
    bool on = false;

    bool Get() {
        const uint64_t now = PreferenceStore::Revision();
        if (seen != now) {
            // Only a stored 1 means on; any other number reads as off.
            on = PreferenceStore::GetInt(key, 0) == 1;
            seen = now;
        }
        return on;
    }
};

CachedFlag reduce_motion{kReduceMotionKey};
CachedFlag colour_safe{kColourSafeKey};

// The engine's own motion switches: camera drift and the text caret's blink.
void ApplyMotion(bool reduce) {
    CameraBrain::allow_noise = !reduce;
    InputField::blink_caret = !reduce;
}

}  // namespace

void Load() {
    Label::SetTextScale(static_cast<float>(TextSizePercent()) / 100.f);
    ApplyMotion(ReduceMotion());
    Audio::Instance().SetQuieterEffects(QuieterEffects());
}

int TextSizePercent() { return Snap(PreferenceStore::GetInt(kTextSizeKey, kTextSizes[0])); }

void SetTextSizePercent(int percent) {
    percent = Snap(percent);
    PreferenceStore::SetInt(kTextSizeKey, percent);
    Label::SetTextScale(static_cast<float>(percent) / 100.f);
}

int NextTextSizePercent() {
    const int current = TextSizePercent();
    // TextSizePercent has already snapped the value, so the search always finds it and at + 1
    // stays within bounds; 150 wraps to 100.
    const int* at = std::find(std::begin(kTextSizes), std::end(kTextSizes), current);
    const int* next = at + 1 == std::end(kTextSizes) ? std::begin(kTextSizes) : at + 1;
    return *next;
}

bool ReduceMotion() { return reduce_motion.Get(); }
void SetReduceMotion(bool on) {
    PreferenceStore::SetInt(kReduceMotionKey, on ? 1 : 0);
    ApplyMotion(on);
}
bool ColourSafeMeters() { return colour_safe.Get(); }
void SetColourSafeMeters(bool on) { PreferenceStore::SetInt(kColourSafeKey, on ? 1 : 0); }
bool QuieterEffects() { return PreferenceStore::GetInt(kQuieterEffectsKey, 0) == 1; }
void SetQuieterEffects(bool on) {
    PreferenceStore::SetInt(kQuieterEffectsKey, on ? 1 : 0);
    Audio::Instance().SetQuieterEffects(on);
}

}  // namespace sprout::Accessibility
