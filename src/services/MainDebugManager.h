#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "presentation/ui_kit/GenericButton.h"

namespace sprout {

// The testers' hidden panel behind a password: live remote variables and ad state, a refetch,
// the ad service's diagnostic screen, the child's age and the coin count, the banner forced on
// or off, and the attribution environment for the next start.
class MainDebugManager : public Behaviour<MainDebugManager> {
  public:
    Ref<Label> remote_settings_display;
    std::string remote_settings_values;
    Ref<GenericButton> refresh_server_values_button;
    Ref<InputField> password_input;
    Ref<Object> password_panel;
    Ref<Object> main_panel;
    Ref<Object> child_age_panel;
    Ref<InputField> child_age_input;
    Ref<Object> money_panel;
    Ref<InputField> money_input;
    Ref<Toggle> adjust_production_mode;

    void OnEnable() override;
    void Update() override;

    void SubmitPassword();
    void RefreshServerValues();
    void OpenMAXDebugger();
    void OpenChildsAgePanel();
    void SaveChildsAge();
    void OpenMoneyPanel();
    void SaveMoney();
    void ForceShowBanner();
    void ForceHideBanner();
    void AdjustProductionModeToggled();
    // The panel's own close control.
    void ClosePanel();

    // The status text as the panel shows it.
    static std::string BuildStatusText();

    void ForEachRef(RefVisitor& refs) override;

    // The panel under `parent` (a canvas), wired to a new MainDebugManager on its root.
    // Made inactive: the options menu's hidden control activates it.
    static MainDebugManager* Create(Object* parent);
};

}  // namespace sprout
