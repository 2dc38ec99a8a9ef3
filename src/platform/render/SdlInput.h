#pragma once
#include <cstdint>
#include <map>
#include <utility>

union SDL_Event;

namespace sprout {

class EventSystem;
class SdlRenderer;

// Turns SDL's mouse, finger and keyboard events into the event system's pointer events (in
// canvas units) and text input for the focused field. Mouse is pointer -1, fingers 0, 1, ...
class SdlInput {
  public:
    SdlInput(SdlRenderer& renderer, EventSystem& events);
    // Drains SDL's queue; call once a frame before the engine ticks.
    void Poll();
    void Handle(const SDL_Event& event);
    bool QuitRequested() const { return quit_; }
    // True once after F12 was pressed.
    bool TakeScreenshotRequest() { return std::exchange(screenshot_requested_, false); }

  private:
    int FingerId(int64_t sdl_finger, bool allocate);
    SdlRenderer& renderer_;
    EventSystem& events_;
    std::map<int64_t, int> fingers_;
    bool quit_ = false;
    bool screenshot_requested_ = false;
};

}  // namespace sprout
