#pragma once
#include "platform/render/SdlRenderer.h"

struct SDL_Window;

namespace sprout {

// The game window's size and position from one run to the next, kept in the preference store.
namespace WindowPlacement {

// Window sides the game accepts, from the command line or the store, in pixels.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;

// Fills `options` with what the last run left: the size (unless `keep_size`: it was asked for
// on the command line) and the position. Values out of range are ignored.
void Restore(SdlWindowOptions& options, bool keep_size);

// Remembers the window's size and position now. A maximised or full-screen window leaves the
// remembered ones as they were, so the next run opens at the size the player chose.
void Remember(SDL_Window* window);

}  // namespace WindowPlacement
}  // namespace sprout
