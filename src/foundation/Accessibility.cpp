#include "foundation/Accessibility.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/CameraBrain.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

namespace sprout::Accessibility {
namespace {

int Snap(int percent) {
    for (int size : kTextSizes)
        if (size == percent) return size;
    return kTextSizes[0];
}

// The engine's own motion switches: camera drift and the text caret's blink.
void ApplyMotion(bool reduce) {
    CameraBrain::allow_noise = !reduce;
    InputField::blink_caret = !reduce;
}

}  // namespace

void Load() {
    Label::SetTextScale(static_cast<float>(TextSizePercent()) / 100.f);
    ApplyMotion(ReduceMotion());
}

int TextSizePercent() { return Snap(PreferenceStore::GetInt(kTextSizeKey, kTextSizes[0])); }

void SetTextSizePercent(int percent) {
    percent = Snap(percent);
    PreferenceStore::SetInt(kTextSizeKey, percent);
    Label::SetTextScale(static_cast<float>(percent) / 100.f);
}

int NextTextSizePercent() {
    const int current = TextSizePercent();
    const int* at = std::find(std::begin(kTextSizes), std::end(kTextSizes), current);
    const int* next = at + 1 == std::end(kTextSizes) ? std::begin(kTextSizes) : at + 1;
    return *next;
}

bool ReduceMotion() { return PreferenceStore::GetInt(kReduceMotionKey, 0) == 1; }
void SetReduceMotion(bool on) {
    PreferenceStore::SetInt(kReduceMotionKey, on ? 1 : 0);
    ApplyMotion(on);
}
bool ColourSafeMeters() { return PreferenceStore::GetInt(kColourSafeKey, 0) == 1; }
void SetColourSafeMeters(bool on) { PreferenceStore::SetInt(kColourSafeKey, on ? 1 : 0); }

}  // namespace sprout::Accessibility
