#pragma once

namespace sprout {

class HeadlessDriver;

// Driver command "events": every analytics, app-event and attribution line recorded since the
// previous "events".
void RegisterAnalyticsDriverCommands(HeadlessDriver& driver);

}  // namespace sprout
