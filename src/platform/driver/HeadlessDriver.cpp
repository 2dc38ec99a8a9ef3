#include "platform/driver/HeadlessDriver.h"

#include <cmath>
#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiDescription.h"

namespace sprout {

HeadlessDriver::HeadlessDriver(Engine& engine) : engine_(engine) { RegisterBasics(); }

void HeadlessDriver::RegisterCommand(std::string name, std::string usage, Handler handler) {
    commands_[std::move(name)] = {std::move(usage), std::move(handler)};
}

bool HeadlessDriver::SplitWords(const std::string& line, Args& out, std::string& error) {
    out.clear();
    std::string cur;
    bool in_word = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                cur.push_back(line[++i]);
            } else if (c == '"') {
                quoted = false;
            } else {
                cur.push_back(c);
            }
        } else if (c == '"') {
            quoted = in_word = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (in_word) out.push_back(std::move(cur));
            cur.clear();
            in_word = false;
        } else {
            cur.push_back(c);
            in_word = true;
        }
    }
    if (quoted) {
        error = "unclosed quote";
        return false;
    }
    if (in_word) out.push_back(std::move(cur));
    return true;
}

bool HeadlessDriver::ParseNumber(const std::string& text, double& out, std::string& error, double max) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(out) || out < 0) {
        error = "not a non-negative number: \"" + text + "\"";
        return false;
    }
    if (out > max) {
        error = fmt::format("{} is out of range (at most {})", text, max);
        return false;
    }
    return true;
}

HeadlessDriver::Json HeadlessDriver::RunLine(const std::string& line) {
    Args words;
    std::string error;
    if (!SplitWords(line, words, error)) return Json{{"ok", false}, {"error", error}};
    if (words.empty()) return Json{{"ok", false}, {"error", "empty command"}};
    auto it = commands_.find(words[0]);
    if (it == commands_.end())
        return Json{{"ok", false}, {"error", "unknown command \"" + words[0] + "\" (try \"help\")"}};
    Args args(words.begin() + 1, words.end());
    Json fields;
    try {
        fields = it->second.handler(args, error);
    } catch (const std::exception& e) {
        // Whatever a command meets, the driver answers and keeps reading.
        if (error.empty()) error = std::string("the command failed: ") + e.what();
    }
    if (!error.empty()) return Json{{"ok", false}, {"error", error}, {"usage", it->second.usage}};
    Json answer{{"ok", true}};
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) answer[k] = v;
    return answer;
}

namespace {

// One line of at most `max` bytes (the rest of a longer one is read and dropped); false at the
// end of input.
bool ReadLine(std::istream& in, std::string& line, size_t max, bool& too_long) {
    line.clear();
    too_long = false;
    std::streambuf* buf = in.rdbuf();
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return !line.empty() || too_long;
        }
        if (c == '\n') return true;
        if (line.size() < max)
            line.push_back(static_cast<char>(c));
        else
            too_long = true;
    }
}

}  // namespace

void HeadlessDriver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    bool too_long = false;
    while (!quit_ && ReadLine(in, line, kMaxLineBytes, too_long)) {
        if (!too_long && (line.empty() || line[0] == '#')) continue;
        Json answer = too_long ? Json{{"ok", false},
                                      {"error", fmt::format("a command line is limited to {} bytes", kMaxLineBytes)}}
                               : RunLine(line);
        // Answers quote what they were given; bytes that are not UTF-8 become U+FFFD.
        out << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
        out.flush();
    }
}

namespace {
HeadlessDriver::Json LogLines() {
    HeadlessDriver::Json lines = HeadlessDriver::Json::array();
    for (auto& l : Log::Drain())
        lines.push_back({{"level", l.level == LogLevel::Info ? "info" : "error"}, {"text", l.text}});
    return lines;
}
}  // namespace

void HeadlessDriver::RegisterBasics() {
    RegisterCommand("help", "help", [this](const Args&, std::string&) {
        Json list = Json::array();
        for (auto& [name, c] : commands_) list.push_back(c.usage);
        return Json{{"commands", list}};
    });
    RegisterCommand("step", "step <seconds>  (real seconds at 60 frames a second)",
                    [this](const Args& a, std::string& err) -> Json {
                        double s = 0;
                        if (a.size() != 1)
                            err = "step takes one number of seconds";
                        else if (ParseNumber(a[0], s, err))
                            engine_.RunFor(s);
                        return Json{{"time", Time::time}, {"frame", Time::frameCount}};
                    });
    RegisterCommand("frames", "frames <n>", [this](const Args& a, std::string& err) -> Json {
        double n = 0;
        if (a.size() != 1)
            err = "frames takes one whole number";
        else if (ParseNumber(a[0], n, err, kMaxFrames)) {
            if (n != std::floor(n))
                err = "frames takes one whole number";
            else
                engine_.RunFrames(static_cast<int>(n));
        }
        return Json{{"time", Time::time}, {"frame", Time::frameCount}};
    });
    RegisterCommand("game_time", "game_time <seconds>  (runs frames until that much game time has passed)",
                    [this](const Args& a, std::string& err) -> Json {
                        double s = 0;
                        if (a.size() != 1)
                            err = "game_time takes one number of seconds";
                        else if (ParseNumber(a[0], s, err)) {
                            double end = Time::time + s - 1e-9;
                            // Bounded: under a frozen clock this would never end.
                            for (int i = 0; Time::time < end && i < 60 * 60 * 10; ++i) engine_.RunFrames(1);
                        }
                        return Json{{"time", Time::time}, {"frame", Time::frameCount}};
                    });
    for (const char* verb : {"tap", "press", "release"}) {
        std::string v = verb;
        RegisterCommand(v, v + " <object path>", [this, v](const Args& a, std::string& err) -> Json {
            if (a.size() != 1) {
                err = v + " takes one object path";
                return {};
            }
            Object* o = engine_.FindObject(a[0]);
            if (!o) {
                err = "no object at \"" + a[0] + "\"";
                return {};
            }
            EventSystem* events = EventSystem::Current();
            if (!events) {
                err = "no event system";
                return {};
            }
            std::string why = v == "tap" ? events->TapAt(o) : v == "press" ? events->PressAt(o) : events->ReleaseAt(o);
            if (!why.empty())
                err = why;
            else
                engine_.RunFrames(1);  // deliver the events
            return Json{{"target", a[0]}};
        });
    }
    RegisterCommand("type", "type <object path> <text>", [this](const Args& a, std::string& err) -> Json {
        if (a.size() != 2) {
            err = "type takes an object path and one (quoted) text";
            return {};
        }
        Object* o = engine_.FindObject(a[0]);
        InputField* field = o ? o->GetComponent<InputField>() : nullptr;
        if (!field) {
            err = "no input field at \"" + a[0] + "\"";
            return {};
        }
        if (!field->Type(a[1])) err = "the field at \"" + a[0] + "\" does not take text now";
        return Json{{"text", field->text}};
    });
    RegisterCommand("scene", "scene", [this](const Args&, std::string&) -> Json {
        Json names = Json::array();
        for (Scene* s : engine_.Scenes()) names.push_back(s->name());
        return Json{{"active", engine_.ActiveSceneName()}, {"loaded", names}};
    });
    RegisterCommand("ui", "ui", [this](const Args&, std::string&) -> Json {
        return Json{{"ui", DescribeUi(engine_)}};
    });
    RegisterCommand("log", "log", [](const Args&, std::string&) -> Json { return Json{{"lines", LogLines()}}; });
    RegisterCommand("quit", "quit", [this](const Args&, std::string&) -> Json {
        quit_ = true;
        return Json::object();
    });
}

}  // namespace sprout
