/*
 * Keeps one duration and kind for each timed frame in a single state shared by the whole process,
 * and writes them as tab-separated lines. BeginFrame resets the kind and reads the clock, Note may
 * raise the kind while the frame runs, and EndFrame stores both, so the calls must come in that
 * order. The state reads the environment when first used and flushes when it is destroyed at exit.
 */
#include "platform/engine/FrameTimes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace sprout::FrameTimes {

namespace {
using Clock = std::chrono::steady_clock;

struct Frame {
    float ms;
    FrameKind kind;
};

struct State {
    bool enabled = false;
    std::string path;
    std::vector<Frame> frames;
    FrameKind kind = FrameKind::Ordinary;
    Clock::time_point started;
    State() {
        if (const char* p = std::getenv("SPROUT_FRAME_TIMES"); p && *p) {
            enabled = true;
            path = p;
            // Room for 131072 frames up front, so that growing the list does not disturb the
            // frames being measured.
            frames.reserve(1u << 17);
        }
    }
    ~State() {
        if (enabled) Flush();
    }
};

State& S() {
    static State state;
    return state;
}
}  // namespace

bool Enabled() { return S().enabled; }

void Enable(const std::string& path) {
    State& s = S();
    s.enabled = true;
    s.path = path;
}

void Note(FrameKind kind) {
    State& s = S();
    // Relies on the enum's order: Blend noted after SceneLoad leaves SceneLoad.
    if (kind > s.kind) s.kind = kind;
}

void BeginFrame() {
    State& s = S();
    if (!s.enabled) return;
    s.kind = FrameKind::Ordinary;
    s.started = Clock::now();
}

void EndFrame() {
    State& s = S();
    if (!s.enabled) return;
    const float ms = std::chrono::duration<float, std::milli>(Clock::now() - s.started).count();
    s.frames.push_back({ms, s.kind});
    s.kind = FrameKind::Ordinary;
}

const char* KindName(FrameKind kind) {
    switch (kind) {
        case FrameKind::Ordinary:
            return "ordinary";
        case FrameKind::Blend:
            return "blend";
        case FrameKind::WindowOpen:
            return "window open";
        case FrameKind::SectionLoad:
            return "section load";
        case FrameKind::SceneLoad:
            return "scene load";
    }
    return "?";
}

bool Flush() {
    State& s = S();
    if (s.path.empty()) return false;
    // Opening with "w" empties the file, and the frames stay in memory, so a second Flush writes
    // the whole list again.
    std::FILE* f = std::fopen(s.path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "frame times: cannot write %s\n", s.path.c_str());  // also at exit, past the log
        return false;
    }
    for (const Frame& fr : s.frames) std::fprintf(f, "%s\t%.3f\n", KindName(fr.kind), static_cast<double>(fr.ms));
    const bool ok = std::fclose(f) == 0;
    if (!ok) std::fprintf(stderr, "frame times: cannot write %s\n", s.path.c_str());
    return ok;
}

}  // namespace sprout::FrameTimes
