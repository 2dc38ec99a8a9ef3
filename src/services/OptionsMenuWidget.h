#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "presentation/ui_kit/GenericButton.h"
#include "presentation/ui_kit/GenericWindowWidget.h"

namespace sprout {

// The home scene's options: vibration, the consent controls (only for players under consent
// rules), links, the product-analytics user id, and a hidden control that opens the debug
// panel after ten taps.
class OptionsMenuWidget : public Behaviour<OptionsMenuWidget> {
  public:
    static constexpr int32_t kTapsToDebugPanel = 10;

    Ref<GenericWindowWidget> my_generic_window;
    Ref<Toggle> haptics_toggle;
    Ref<Label> deltaDNAText;
    Ref<GenericButton> GDPRButton;
    int32_t click_count = 0;

    void SetUp();
    void CloseMenu();
    void HapticsToggleChanged();
    void GDPRClicked();
    void LinkClicked(const std::string& url);
    void OpenMediationDebugger();
    // Bound to the music and sound controls; the game has no music or sounds to switch.
    void ToggleBackgroundMusic() {}
    void ToggleSoundFX() {}

    void ForEachRef(RefVisitor& refs) override;

    // The menu under `parent` (a canvas): the window with its controls, wired to a new
    // OptionsMenuWidget on the window's object. Made hidden; open it with SetUp.
    static OptionsMenuWidget* Create(Object* parent);
};

}  // namespace sprout
