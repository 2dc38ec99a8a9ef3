/*
 * Gives the three bars their first values and turns open, close and alert calls into animator
 * triggers. A missing bar or animator is skipped, and opened follows the calls, not the
 * animation's progress.
 */
#include "presentation/meters/StatusBarsWidget.h"

#include "foundation/GlobalVariables.h"
#include "foundation/SaveDataManager.h"
#include "platform/engine/Animator.h"
#include "presentation/meters/BossLifeBar.h"

namespace sprout {

void StatusBarsWidget::Start() {
    CharacterSaveData fallback;
    // The level's record wins, then a copy of the live save; with neither, the bars show a default
    // record's values.
    if (const SaveData* live = SaveDataManager::Live(); !status_source && live) fallback = live->current_character;
    const CharacterSaveData& live = status_source ? *status_source : fallback;
    // New bars hold 0, so they glide up from empty to the level's starting values.
    if (brain_bar) brain_bar->UpdateInterface(live.brain_health / 100.f, true);
    // Health counts in hundredths: 40 becomes 0.4 of the bar.
    if (heart_bar) heart_bar->UpdateInterface(live.heart_health / 100.f, true);
    if (moral_bar) moral_bar->UpdateInterface(live.moral_health / 100.f, true);
}

void StatusBarsWidget::Open() {
    // A repeated Open sets no second trigger; Close has no such guard.
    if (opened) return;
    if (my_animator) my_animator->SetTrigger(GlobalVariables::open_animation);
    opened = true;
}

void StatusBarsWidget::Close() {
    if (my_animator) my_animator->SetTrigger(GlobalVariables::close_animation);
    opened = false;
}

void StatusBarsWidget::Alert() {
    if (my_animator) my_animator->SetTrigger(GlobalVariables::alert_animation);
}

void StatusBarsWidget::ForEachRef(RefVisitor& refs) { refs(brain_bar, heart_bar, moral_bar, my_animator); }

}  // namespace sprout
