#pragma once
#include "platform/engine/Component.h"

namespace sprout {

// The level's end. The sections and the level controller open it by showing its object,
// setting all_stats_100 and calling SetUp.
//
// Seam: the birthday screen with its rewards is not in the game yet. SetUp runs
// CompleteWithoutCelebration: the level's progress is saved and the player goes home.
class LevelCompleteManager : public Behaviour<LevelCompleteManager> {
public:
    bool all_stats_100 = false;

    void SetUp(bool all_stats);
    void SetUp();

    // The stand-in for the birthday screen: save the play's progress, then go home behind
    // the curtain. A meter at zero fails the level instead, as the real screen will.
    void CompleteWithoutCelebration();

private:
    bool done_ = false;
};

}  // namespace sprout
