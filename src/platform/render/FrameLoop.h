#pragma once
// The frame loop of a window run. Natively a loop paced to the target frame rate; in the browser
// the page's animation frame calls the frame, so nothing ever blocks the page.
#include <functional>

namespace sprout {

// Calls `frame(dt)` once a frame, dt being the seconds since the last call (at most 0.1: a stall
// must not jump the game ahead), until it returns false. Natively it returns then; in the browser
// it never returns and the page runs the frames from here on; the caller's stack is not kept
// (C++ exception support unwinds it), so `frame` must hold or point to heap state only.
void RunFrameLoop(std::function<bool(double dt)> frame);

}  // namespace sprout
