#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/ui_kit/GenericButton.h"
#include "presentation/ui_kit/GenericWindowWidget.h"
#include "presentation/ui_kit/UiCallbacks.h"
#include "services/AdResult.h"

namespace sprout {

// Free coins for a rewarded video. The shops open it when the player is short of coins; the
// opener hears 2 once a video has closed (rewarded or not) and 0 when the prompt is dismissed.
class WatchVideoForRewardWidget : public Behaviour<WatchVideoForRewardWidget> {
  public:
    static constexpr int kCoinsInFlight = 25;

    Ref<GenericWindowWidget> generic_window;
    Ref<Label> reward_description_text;
    Ref<Label> reward_text;
    Ref<Image> reward_image;
    IndexCallback callback;
    Ref<GenericButton> claim_button;

    // Empty texts and image keep what the prompt showed before.
    void SetUp(const std::string& reward_text, const std::string& reward_description, const std::string& reward_image,
               IndexCallback callback);
    void ClaimButtonClicked();
    void VideoWatchedResponse(AdResult response);
    void CloseSystem();

    // The coins the video pays: the remote variable, 100 without the global services.
    static int RewardAmount();

    // The prompt under `canvas_parent`, hidden: a window with the reward icon and amount, a
    // claim button and a close control.
    static WatchVideoForRewardWidget* Create(Object* canvas_parent);

    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
