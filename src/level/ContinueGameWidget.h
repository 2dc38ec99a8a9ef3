#pragma once
#include "platform/engine/Component.h"

namespace sprout {

// The offer to continue a failed level. The level controller's failure sequence calls SetUp.
//
// Seam: the offer itself (coins, video, countdown) is not in the game yet. SetUp runs
// DeclineToHome: the player is sent home as after "no thanks", and plays the level again from
// its start next time.
class ContinueGameWidget : public Behaviour<ContinueGameWidget> {
public:
    void SetUp();

    // The stand-in for the offer: clear the continue markers and go home behind the curtain.
    void DeclineToHome();

private:
    bool done_ = false;
};

}  // namespace sprout
