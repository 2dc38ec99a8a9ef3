#pragma once
// What each frame cost on the wall clock, by the kind of frame it was, for the whole-life
// benchmarks (bench/window_life.sh). Off unless SPROUT_FRAME_TIMES names a file: then
// Engine::Tick times every frame (std::chrono::steady_clock, from the frame's start to its end,
// drawing included) and the times go to that file at exit, one frame a line: its kind and its
// milliseconds. Off, a frame pays one test of a flag.
#include <cstdint>
#include <string>

namespace sprout {

// The heaviest thing a frame did, heaviest last: a frame noted twice keeps the heavier kind.
enum class FrameKind : uint8_t { Ordinary, Blend, WindowOpen, SectionLoad, SceneLoad };

namespace FrameTimes {

// Whether frames are timed (SPROUT_FRAME_TIMES is set, or Enable was called).
bool Enabled();
// Times frames from now on and writes them to `path` at exit (tests, tools).
void Enable(const std::string& path);

// Notes that the frame under way is (at least) of this kind: the camera blends, a window pops
// in, a level section starts, a scene is built.
void Note(FrameKind kind);

// Engine::Tick's bracket around a frame.
void BeginFrame();
void EndFrame();

// The name a kind is written with ("ordinary", "blend", "window open", ...).
const char* KindName(FrameKind kind);

// Writes the times kept so far (also done at exit); false when the file cannot be written.
bool Flush();

}  // namespace FrameTimes
}  // namespace sprout
