#pragma once

namespace sprout {

class HeadlessDriver;

// `audio`: the piece playing, the switches and the latest effects with their game times.
void RegisterAudioCommand(HeadlessDriver& driver);

}  // namespace sprout
