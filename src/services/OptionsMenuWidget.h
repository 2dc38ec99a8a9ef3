#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "presentation/ui_kit/GenericButton.h"
#include "presentation/ui_kit/GenericWindowWidget.h"

namespace sprout {

// The home scene's options: music and sounds (kept in the save record), quieter effects,
// vibration, the consent controls (only for players under consent
// rules), links, the product-analytics user id, and a hidden control that opens the debug
// panel after ten taps.
class OptionsMenuWidget : public Behaviour<OptionsMenuWidget> {
  public:
    static constexpr int32_t kTapsToDebugPanel = 10;

    Ref<GenericWindowWidget> my_generic_window;
    Ref<Toggle> haptics_toggle;
    Ref<Toggle> music_toggle;
    Ref<Toggle> sound_toggle;
    Ref<Toggle> quieter_effects_toggle;  // kept in the preference store, as the accessibility choices
    Ref<Label> deltaDNAText;
    Ref<GenericButton> GDPRButton;
    // Accessibility (kept in the preference store, not in the save record).
    Ref<GenericButton> text_size_button;
    // Moves up into the privacy choices' place when those are not offered (no empty slot).
    Ref<GenericButton> privacy_policy_button;
    Ref<Toggle> reduce_motion_toggle;
    Ref<Toggle> colour_safe_toggle;
    int32_t click_count = 0;

    void SetUp();
    void CloseMenu();
    void HapticsToggleChanged();
    void TextSizeClicked();  // 100% -> 125% -> 150% -> 100%
    void ReduceMotionChanged();
    void ColourSafeChanged();
    void GDPRClicked();
    void LinkClicked(const std::string& url);
    void OpenMediationDebugger();
    // Bound to the music and sound controls: each turns its sound on or off, stores it in the save
    // record (`background_music`, `all_music`) and saves at once.
    void ToggleBackgroundMusic();
    void ToggleSoundFX();
    void QuieterEffectsChanged();

    void ForEachRef(RefVisitor& refs) override;

    // The menu under `parent` (a canvas): the window with its controls, wired to a new
    // OptionsMenuWidget on the window's object. Made hidden; open it with SetUp.
    static OptionsMenuWidget* Create(Object* parent);

  private:
    void ShowTextSize();
};

}  // namespace sprout
