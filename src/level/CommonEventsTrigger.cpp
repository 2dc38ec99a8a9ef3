/*
 * Passes calls from a section's events on to the question panel, the status bars and the active
 * section, each looked up at the moment of the call. Only the camera is a reference of its own. A
 * missing panel, camera or section is logged and the call ends there; missing status bars are
 * passed over silently.
 */
#include "level/CommonEventsTrigger.h"

#include "level/AssetsManager.h"
#include "level/ChoicesWidget.h"
#include "level/GameManager.h"
#include "level/LevelAccess.h"
#include "level/LevelInstanceManager.h"
#include "platform/engine/Log.h"
#include "presentation/meters/StatusBarsWidget.h"

namespace sprout {
namespace {
ChoicesWidget* Panel() {
    AssetsManager* assets = LevelAccess::Assets();
    ChoicesWidget* w = assets ? assets->choices_widget.get() : nullptr;
    if (!w) Log::Error("CommonEventsTrigger: no question panel in this scene");
    return w;
}
}  // namespace

void CommonEventsTrigger::TriggerQuestionSystem() {
    // Asks the question the panel already holds, whereas ChoicesData::AskThisQuestion brings its
    // own.
    if (ChoicesWidget* w = Panel()) w->AskLoadedQuestion();
}

void CommonEventsTrigger::ActivateCamera() {
    VirtualCamera* cam = camera.get();
    if (!cam) {
        Log::Error("CommonEventsTrigger: ActivateCamera without a camera");
        return;
    }
    cam->gameObject()->SetActive(true);
    cam->SetEnabled(true);
}

void CommonEventsTrigger::TriggerAffectStatus() {
    if (ChoicesWidget* w = Panel()) w->InvokeAffectStatus();
}

void CommonEventsTrigger::OpenStatusWidget() {
    AssetsManager* assets = LevelAccess::Assets();
    if (StatusBarsWidget* bars = assets ? assets->status_bars_widget.get() : nullptr) bars->Open();
}

void CommonEventsTrigger::TriggerGoToNextLevelSection() {
    LevelInstanceManager* active = LevelAccess::ActiveSection();
    if (!active) {
        Log::Error("CommonEventsTrigger: no active section to move on from");
        return;
    }
    // Moves on directly, without the TestThen variant that the mother's reaction ends with.
    active->TriggerGotoNextLevelSection();
}

}  // namespace sprout
