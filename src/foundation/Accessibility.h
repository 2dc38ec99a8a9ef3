#pragma once

namespace sprout {

// The player's accessibility choices. They belong to the device, not to the game's progress:
// kept in the preference store (never in the save record) and read at start.
//  - text size: 100, 125 or 150 percent of every label's authored size;
//  - reduce motion: no camera noise or shakes, no confetti, no looping decorative motion
//    (the timings of play stay as they are);
//  - colour-safe meters: a palette that reads without red and green, the value written on
//    each bar and a warning mark on a low one;
//  - quieter effects: the sound effects at a fraction of their level under the music (sound,
//    unlike motion, is not changed by reduce motion).
namespace Accessibility {

inline constexpr int kTextSizes[] = {100, 125, 150};
inline constexpr const char* kTextSizeKey = "accessibility_text_size";
inline constexpr const char* kReduceMotionKey = "accessibility_reduce_motion";
inline constexpr const char* kColourSafeKey = "accessibility_colour_safe_meters";
inline constexpr const char* kQuieterEffectsKey = "accessibility_quieter_effects";

// Reads the store and applies the text size; a stored size that is not one of kTextSizes
// gives 100.
void Load();
int TextSizePercent();
void SetTextSizePercent(int percent);  // snapped to kTextSizes; stored and applied at once
// The next size of kTextSizes after the current one, wrapping round.
int NextTextSizePercent();
bool ReduceMotion();
void SetReduceMotion(bool on);
bool ColourSafeMeters();
void SetColourSafeMeters(bool on);
bool QuieterEffects();
void SetQuieterEffects(bool on);

}  // namespace Accessibility
}  // namespace sprout
