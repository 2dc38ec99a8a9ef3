#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/Label.h"
#include "presentation/ui_kit/GenericButton.h"

namespace sprout {

class SimulatedAdNetwork;

// Draws what the simulated ad network has on screen, above everything else: an interstitial
// with its close control, a rewarded video counting down (closing early forfeits the reward),
// the banner strip at the bottom and the mediation debugger. It only mirrors the network's
// state each frame; the network decides everything.
class AdOverlayWidget : public Behaviour<AdOverlayWidget> {
  public:
    static constexpr int kSortOrder = 2000;  // above the global canvas and every scene
    static constexpr float kBannerHeight = 160.f;

    Ref<Object> ad_screen;
    Ref<Label> ad_title;
    Ref<Label> ad_countdown;
    Ref<GenericButton> ad_button;  // the ad itself: a tap is a click on the ad
    Ref<GenericButton> close_button;
    Ref<Object> banner;
    Ref<Object> debugger_screen;
    Ref<Label> debugger_text;

    void Update() override;
    void CloseClicked();
    void AdClicked();
    void CloseDebuggerClicked();

    void ForEachRef(RefVisitor& refs) override;

    // Its own canvas under `parent` (the boot scene's surviving object).
    static AdOverlayWidget* Create(Object* parent);

  private:
    static SimulatedAdNetwork* Network();
    // What the full-screen ad says, kept while the ad, its countdown's second and the
    // localisation table stay the same.
    struct Texts {
        struct Key {
            AdKind kind = AdKind::None;
            bool granted = false;
            int seconds = 0;
            uint64_t table = UINT64_MAX;  // none read yet
            bool operator==(const Key&) const = default;
        } key;
        std::string title, countdown, close;
    } texts_;
};

}  // namespace sprout
