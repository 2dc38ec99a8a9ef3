#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "presentation/ui_kit/GenericWindowWidget.h"
#include "presentation/ui_kit/UiCallbacks.h"

namespace sprout {

// The data-protection consent dialogue: a few pages with an advertising and an analytics
// switch. Both answers go to the save record; the ad service hears only whether both are on,
// and so does whoever opened the flow.
class GDPRManager : public Behaviour<GDPRManager> {
  public:
    // Page indexes with a fixed meaning.
    static constexpr int kFirstPage = 0;
    static constexpr int kPartnersPage = 1;
    static constexpr int kControlsPage = 2;
    static constexpr int kConfirmPage = 3;

    std::vector<Ref<GenericWindowWidget>> pages;
    Ref<GenericWindowWidget> active_window;
    Ref<Object> tap_to_open_gdpr_manager_button;
    Ref<Toggle> advertising_toggle;
    Ref<Toggle> analytics_toggle;
    Ref<Object> ListPartnersAnalyticsSection;
    Ref<Object> ListPartnersAdvertisingSection;
    ActivationCallback response_callback;
    Ref<Label> first_screen_body_text;
    std::string test1;
    std::string test2;
    bool temp_result = false;

    void SetUp(ActivationCallback response_callback, int starting_screen);
    void OpenToControlScreen();
    void PageSelected(int page);
    void AnalyticsToggled();
    void AdvertisingToggled();
    void GDPRAcceptedCompletelyClicked();
    void AcceptControlsClicked();
    void MoveForward();
    void GDPRAcceptedClicked();
    void GDPRDeclinedClicked();
    void ListPartnersAnalyticsClicked();
    void ListPartnersAdvertisingClicked();
    void ProcessFinished();

    void ForEachRef(RefVisitor& refs) override;

    // The boot scene's consent object under `parent` (a canvas): the pages, the switches and
    // the reopen control, wired to this component. Made inactive, as the flow starts hidden.
    static GDPRManager* Create(Object* parent);

  private:
    void CloseActivePage();
    void FillSwitchesFromSave();
    void CopySwitchesToSave(bool analytics_first);
    void SetReopenVisible(bool visible);
};

}  // namespace sprout
