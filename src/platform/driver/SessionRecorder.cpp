#include "platform/driver/SessionRecorder.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "platform/driver/LayoutCheckCommand.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiDescription.h"

namespace sprout {

namespace {
// A word as the driver reads it back: quoted when it holds a space, a quote or nothing.
std::string Word(const std::string& w) {
    if (!w.empty() && w.find_first_of(" \t\r\n\"\\") == std::string::npos) return w;
    std::string out = "\"";
    for (char c : w) {
        if (c == '"' || c == '\\') out += '\\';
        // A line break would end the command: the keyboard gives none inside a field's text.
        out += c == '\n' || c == '\r' ? ' ' : c;
    }
    return out + "\"";
}

const char* KeyName(EventSystem::Key key) {
    switch (key) {
        case EventSystem::Key::Enter:
            return "enter";
        case EventSystem::Key::Backspace:
            return "backspace";
        case EventSystem::Key::Escape:
            return "escape";
    }
    return "escape";
}
}  // namespace

bool SessionRecorder::Open(const std::string& path, const std::vector<std::string>& header, std::string& why) {
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) {
        why = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    for (const std::string& line : header) Line(line);
    replay_ = frame_end_ = before_line_ = Now();
    return true;
}

SessionRecorder::Clock SessionRecorder::Now() { return {Time::frameCount, Time::time}; }

bool SessionRecorder::IsRecorded(const std::string& command) {
    static const std::set<std::string> kRecorded = {"tap", "press", "release", "pointer", "type", "retype",
                                                    "key", "pref",  "ad_next", "ad_fill", "seed"};
    return kRecorded.contains(command);
}

void SessionRecorder::Line(const std::string& text) {
    if (!out_.is_open()) return;
    // Line by line, so a session that ends in a crash keeps what led to it.
    out_ << text << '\n';
    out_.flush();
}

void SessionRecorder::Write(const std::string& line, Clock at, Clock after) {
    if (at.frame > replay_.frame) {
        // Printed to round trip, so the replay's wait ends on the very frame (game_time stops
        // at the first frame that reaches it).
        Line(fmt::format("game_time {}", at.time - replay_.time));
        replay_ = at;
    }
    if (!line.empty()) Line(line);
    if (after.frame > replay_.frame) replay_ = after;
}

void SessionRecorder::WatchFrames(Engine& engine) {
    engine.late_hooks.push_back([this] {
        frame_end_ = Now();
        // A press released this frame without a click was a drag: its events are written.
        if (gesture_ended_) FlushGesture();
        // A long stretch without input is cut into waits that stay well inside the bound a
        // replay's game_time keeps (10 real minutes of frames).
        if (!in_recorded_command_ && gesture_.empty() && frame_end_.frame - replay_.frame >= kLongestWaitFrames)
            Write("", frame_end_, frame_end_);
    });
}

void SessionRecorder::Pointer(const PointerInput& in) {
    const char* phase = in.phase == PointerPhase::Down ? "down" : in.phase == PointerPhase::Move ? "move" : "up";
    // Queued for this frame's input moment, as the window's own events were.
    Held held{
        fmt::format("pointer {} {} {}", phase, static_cast<double>(in.position.x), static_cast<double>(in.position.y)),
        frame_end_};
    if (gesture_raw_)
        Write(held.line, held.at, held.at);
    else
        gesture_.push_back(std::move(held));
    if (in.phase == PointerPhase::Up) gesture_ended_ = true;
}

void SessionRecorder::Clicked(Object* target) {
    // A click the written events make again by themselves needs no tap.
    if (!gesture_raw_) {
        gesture_.clear();
        // The replay taps after the frame before this one, and its tap runs this frame.
        Write("tap " + Word(EventSystem::ElementPath(target)), frame_end_, Now());
    }
    gesture_ended_ = false;
    gesture_raw_ = false;
}

void SessionRecorder::FlushGesture() {
    if (gesture_.empty()) {
        // Nothing held: a press written as it went has ended, or there is no press.
        if (gesture_ended_) gesture_raw_ = false;
        gesture_ended_ = false;
        return;
    }
    for (const Held& held : gesture_) Write(held.line, held.at, held.at);
    gesture_.clear();
    // Still pressed: the rest is written as it comes.
    gesture_raw_ = !gesture_ended_;
    gesture_ended_ = false;
}

void SessionRecorder::Watch(Engine& engine, EventSystem& events) {
    WatchFrames(engine);
    // Pointer events and clicks come in the input moment of a frame whose clock has already
    // moved; the replay gives them after the frame before.
    events.player_input.pointer = [this](const PointerInput& in) { Pointer(in); };
    events.player_input.click = [this](Object* target) { Clicked(target); };
    // Keys and text come between frames, as the driver gives them (after what a press held).
    events.player_input.key = [this](EventSystem::Key key) {
        FlushGesture();
        Write(std::string("key ") + KeyName(key), Now(), Now());
    };
    events.player_input.text = [this](InputField* field, const std::string& text) {
        FlushGesture();
        Write("type " + Word(EventSystem::ElementPath(field->gameObject())) + " " + Word(text), Now(), Now());
    };
}

void SessionRecorder::Watch(HeadlessDriver& driver) {
    WatchFrames(driver.engine());
    driver.on_command = [this](const HeadlessDriver::Args& words, const HeadlessDriver::Json& answer) {
        in_recorded_command_ = false;
        if (words.empty() || !IsRecorded(words[0]) || !answer.value("ok", false)) return;
        std::string line;
        for (const std::string& w : words) line += (line.empty() ? "" : " ") + Word(w);
        Write(line, before_line_, Now());
    };
    driver.before_command = [this](const HeadlessDriver::Args& words) {
        before_line_ = Now();
        in_recorded_command_ = IsRecorded(words[0]);
    };
}

void SessionRecorder::Finish(Engine& engine) {
    if (!out_.is_open()) return;
    FlushGesture();
    const Clock end = Now();
    if (end.frame > replay_.frame) Line(fmt::format("game_time {}", end.time - replay_.time));
    auto ending = [this](const char* name, const HeadlessDriver::Json& value) {
        Line(std::string("# ") + name +
             " at the end: " + value.dump(-1, ' ', false, HeadlessDriver::Json::error_handler_t::replace));
    };
    ending("ui", DescribeUi(engine));
    ending("kept_in_view", LayoutCheckFields(engine)["kept_in_view"]);
    out_.close();
}

}  // namespace sprout
