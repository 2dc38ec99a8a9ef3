#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/driver/HeadlessDriver.h"
#include "platform/ui/EventSystem.h"

namespace sprout {

class Engine;

// Writes a session as driver commands (docs/headless-driver.md, "Recording a session"): the
// player's taps by path, keys and typed text, each after a `game_time` wait that brings a replay
// to the frame it came in. Replayed with `--headless --commands FILE` the same taps reach the
// same elements in the same frames, so the game ends on the same screen with the same save.
// That holds when every frame of the session advanced the game by the driver's step (1/60 s):
// the window keeps to that while it records.
class SessionRecorder {
  public:
    // Opens (truncates) the file; false with the reason. `header` lines are written first: the
    // starting state as commands (`seed`, `pref`) and comments.
    bool Open(const std::string& path, const std::vector<std::string>& header, std::string& why);
    bool IsOpen() const { return out_.is_open(); }

    // The window: hears the player through the event system, and the clock at each frame's end.
    void Watch(Engine& engine, EventSystem& events);
    // Headless: the driver's input commands as they ran.
    void Watch(HeadlessDriver& driver);

    // At the end of the session: the wait up to its last frame, and the screen it ended on as
    // comment lines, for a replay to compare with its own: `# ui at the end: [...]` (what `ui`
    // answers) and `# kept_in_view at the end: [...]` (where `layout_check` finds the characters).
    void Finish(Engine& engine);

    // The commands a recording keeps: input, and the driver's settings that change play.
    static bool IsRecorded(const std::string& command);

  private:
    struct Clock {
        uint64_t frame = 0;  // frames run
        double time = 0.0;   // game time after them
    };
    // One command given with the clock at `at` (between frames); the replay runs its frames up
    // to there, then the line, and is at `after` once the command ran.
    void Write(const std::string& line, Clock at, Clock after);
    void Line(const std::string& text);
    void WatchFrames(Engine& engine);
    static constexpr uint64_t kLongestWaitFrames = 60 * 60 * 5;
    static Clock Now();

    // A press not yet known to end in a click: its events wait, to be written as `pointer`
    // lines when it ends elsewhere (a drag over the world), or dropped for the `tap` of its click.
    struct Held {
        std::string line;
        Clock at;
    };
    void Pointer(const PointerInput& in);
    void Clicked(Object* target);
    void FlushGesture();

    std::vector<Held> gesture_;
    bool gesture_ended_ = false;  // its release came this frame
    bool gesture_raw_ = false;    // written as it goes (input came between): its click needs no tap
    std::ofstream out_;
    Clock replay_;                      // where a replay of what is written so far stands
    Clock frame_end_;                   // the clock at the end of the last whole frame (the window)
    Clock before_line_;                 // the clock as the driver's current command began (headless)
    bool in_recorded_command_ = false;  // its frames are the command's own, not a wait
};

}  // namespace sprout
