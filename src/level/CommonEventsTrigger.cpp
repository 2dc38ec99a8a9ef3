/*
 * Forwards authored events to the shared question panel, the status bars and the active section.
 * Targets are looked up at the moment of the call, so an event acts on whichever section is active
 * then. A missing target turns the call into a no-op, logged in each case except for the status
 * bars.
 */
#include "level/CommonEventsTrigger.h"

#include "level/ChoicesWidget.h"
#include "level/GameManager.h"
#include "level/LevelInstanceManager.h"
#include "platform/engine/Log.h"
#include "presentation/global/AssetsManager.h"
#include "presentation/meters/StatusBarsWidget.h"

namespace sprout {
namespace {
ChoicesWidget* Panel() {
    AssetsManager* assets = AssetsManager::MyAssets.get();
    ChoicesWidget* w = assets ? assets->choices_widget.get() : nullptr;
    if (!w) Log::Error("CommonEventsTrigger: no question panel in this scene");
    return w;
}
}  // namespace

// Asks the question already stored in the panel's current_choice_data, so that has to be set
// beforehand.
void CommonEventsTrigger::TriggerQuestionSystem() {
    if (ChoicesWidget* w = Panel()) w->AskLoadedQuestion();
}

void CommonEventsTrigger::ActivateCamera() {
    VirtualCamera* cam = camera.get();
    if (!cam) {
        Log::Error("CommonEventsTrigger: ActivateCamera without a camera");
        return;
    }
    // Activates the object as well as the component, as a camera on an inactive object would not
    // take effect.
    cam->gameObject()->SetActive(true);
    cam->SetEnabled(true);
}

void CommonEventsTrigger::TriggerAffectStatus() {
    if (ChoicesWidget* w = Panel()) w->InvokeAffectStatus();
}

void CommonEventsTrigger::OpenStatusWidget() {
    AssetsManager* assets = AssetsManager::MyAssets.get();
    if (StatusBarsWidget* bars = assets ? assets->status_bars_widget.get() : nullptr) bars->Open();
}

void CommonEventsTrigger::TriggerGoToNextLevelSection() {
    AssetsManager* assets = AssetsManager::MyAssets.get();
    GameManager* game = assets ? assets->game_manager.get() : nullptr;
    LevelInstanceManager* active = game ? game->level_instance_manager.get() : nullptr;
    if (!active) {
        Log::Error("CommonEventsTrigger: no active section to move on from");
        return;
    }
    // Calls the section's trigger directly, not the TestThen variant that the mother's reaction
    // uses.
    active->TriggerGotoNextLevelSection();
}

}  // namespace sprout
