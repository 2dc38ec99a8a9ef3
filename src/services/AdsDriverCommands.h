#pragma once

namespace sprout {

class HeadlessDriver;

// The driver's controls of the simulated ads:
//   ad_next <grant|close_early|fail_to_display>   outcome of the next show
//   ad_fill <interstitial|rewarded> <0..1>        fill rate of later loads of that kind
//   ad_state                                      what is on screen, readiness, banner, pacing
void RegisterAdsDriverCommands(HeadlessDriver& driver);

}  // namespace sprout
