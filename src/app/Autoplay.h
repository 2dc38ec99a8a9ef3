#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace sprout {

class Engine;
class EventSystem;
class Renderer;

// How the autoplay bot parents: `careful` picks the answer that keeps the meters highest,
// `careless` the one that hurts most (and the best one on a question it failed before), and
// `random` any answer and any way forward, with taps at random places in between.
enum class AutoplayPolicy { Careful, Careless, Random };
bool ParseAutoplayPolicy(std::string_view text, AutoplayPolicy& out);
const char* AutoplayPolicyName(AutoplayPolicy policy);

struct AutoplayOptions {
    AutoplayPolicy policy = AutoplayPolicy::Careful;
    uint64_t seed = 1;
    int lives = 1;
    // Game seconds without a tappable way forward before the run is called stuck.
    double stuck_seconds = 60.0;
    // Log every tap (standard error): for a content author following a run.
    bool trace = false;
    // When set, the run is written here as headless driver commands ("frames N", "tap PATH"),
    // so the driver can replay the same life (random taps at places are not recorded).
    std::ostream* record = nullptr;
    // Called just before (true) and after (false) each engine frame: a measuring tool's hook.
    std::function<void(bool before)> frame_hook;
};

struct AutoplayResult {
    bool ok = true;
    std::string problem;  // the first broken invariant or the stuck state, when !ok
    int lives = 0;        // whole lives played (age 0 to the start over)
    int levels = 0;       // levels finished
    uint64_t frames = 0;
    double game_seconds = 0.0;
    // On the player's clock: every frame's real time, also while an ad slows the game's to a crawl.
    double real_seconds = 0.0;
    double wall_seconds = 0.0;
};

// Plays whole lives through the real UI of an engine that has the game registered, an event
// system and a renderer installed, and its first scene loaded: taps go through the hit test,
// as a player's would. Writes one JSON line per level played and a summary line to `out`.
AutoplayResult RunAutoplay(Engine& engine, EventSystem& events, const AutoplayOptions& options, std::ostream& out);

// The renderer a run without a window uses: "null" (draws nothing) or "sdl" (the real
// renderer; with SDL_VIDEODRIVER=offscreen it draws into memory). Null with the reason when
// the name is unknown or the renderer cannot start.
std::unique_ptr<Renderer> MakeHeadlessRenderer(std::string_view name, std::string& error);

// `sprout --autoplay POLICY`: boots the game on `engine` with the named renderer and plays.
// SPROUT_AUTOPLAY_TRACE=1 logs every tap; SPROUT_AUTOPLAY_RECORD=FILE writes the run as driver
// commands. Returns the process exit code: 0 when every invariant held, 1 when one broke or the run got
// stuck, 2 when the renderer cannot start, 128 + the signal when SIGTERM or SIGINT stopped it
// (see StopRequest.h).
int RunAutoplayProcess(Engine& engine, const AutoplayOptions& options, std::string_view renderer, std::ostream& out);

}  // namespace sprout
