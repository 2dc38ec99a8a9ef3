/*
 * Each frame picks one track from the age and the drawn meter bars, until Celebrate(), reaching
 * the current instance through a static reference, switches that choice off.
 */
#include "level/LevelMusic.h"

#include "level/AssetsManager.h"
#include "level/LevelAccess.h"
#include "platform/audio/Audio.h"
#include "presentation/meters/MeterReadout.h"
#include "presentation/meters/StatusBarsWidget.h"

namespace sprout {
namespace {
Ref<LevelMusic>& Playing() {
    static Ref<LevelMusic> current;
    return current;
}
}  // namespace

std::string LevelMusic::ThemeForAge(int32_t age) {
    if (age <= 4) return "level_baby";
    if (age <= 9) return "level_child";
    return "level_teen";
}

void LevelMusic::Celebrate() {
    // Without this flag the next Update would ask for the theme or alarm over the fanfare.
    if (LevelMusic* m = Playing().get()) m->celebrating_ = true;
    Audio::Instance().PlayMusic("fanfare");
}

void LevelMusic::Awake() { Playing() = this; }

void LevelMusic::OnDestroy() {
    // If another instance's Awake has already taken the slot, a late destroy here must not clear
    // it.
    if (Playing().get() == this) Playing() = nullptr;
}

bool LevelMusic::AnyMeterLow() const {
    AssetsManager* assets = LevelAccess::Assets();
    StatusBarsWidget* bars = assets ? assets->status_bars_widget.get() : nullptr;
    // Missing or hidden bars count as not low, so the age theme plays.
    if (!bars || !bars->gameObject()->activeInHierarchy()) return false;
    for (const BossLifeBar* bar : {bars->brain_bar, bars->heart_bar, bars->moral_bar})
        if (bar && bar->ShowsBelow(MeterReadout::kLowValue)) return true;
    return false;
}

void LevelMusic::Update() {
    if (celebrating_) return;
    Audio::Instance().PlayMusic(AnyMeterLow() ? "alarm" : ThemeForAge(age));
}

}  // namespace sprout
