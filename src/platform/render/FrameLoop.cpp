#include "platform/render/FrameLoop.h"

#include <SDL.h>

#include <utility>

#include "platform/engine/Time.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace sprout {
namespace {

struct Clock {
    uint64_t last = SDL_GetPerformanceCounter();
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());

    double Step() {
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / freq;
        last = now;
        return dt > 0.1 ? 0.1 : dt;
    }
    double SinceStep() const { return static_cast<double>(SDL_GetPerformanceCounter() - last) / freq; }
};

}  // namespace

#if defined(__EMSCRIPTEN__)

// The page calls this for the browser's back gesture or button: the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void sprout_back() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void RunFrameLoop(std::function<bool(double dt)> frame) {
    static std::function<bool(double)> running;
    static Clock clock;
    running = std::move(frame);
    clock = Clock();
    // 0: at the browser's own animation frame rate, which also pauses while the page is hidden.
    // 1: this does not return; the page calls the frames from here on. The stack below is not
    // kept: the start-up's way out passes the exception wrappers, which reset the stack pointer,
    // and the page's calls reuse that memory. So the frame holds what it uses on the heap.
    emscripten_set_main_loop(
        [] {
            if (!running(clock.Step())) emscripten_cancel_main_loop();
        },
        0, 1);
}

#else

void RunFrameLoop(std::function<bool(double dt)> frame) {
    Clock clock;
    for (;;) {
        if (!frame(clock.Step())) return;
        // Frame pacing to the target frame rate.
        double budget = 1.0 / (Time::targetFrameRate > 0 ? Time::targetFrameRate : 60);
        double spent = clock.SinceStep();
        if (spent < budget) SDL_Delay(static_cast<uint32_t>((budget - spent) * 1000.0));
    }
}

#endif

}  // namespace sprout
