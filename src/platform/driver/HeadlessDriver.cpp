/*
 * Runs text commands against the engine and answers each with a line of JSON. Run passes lines to
 * RunLine, which splits them into words, finds the first in the command table and calls its
 * handler; the fields the handler returns and the error it sets make up the answer. Handlers find
 * objects by path and send input through the current event system. Commands that wait go through
 * Watched, which starts the registered watches before the wait and ends them after it; wait_until
 * tests rows of a second table, the conditions, between frames.
 */
#include "platform/driver/HeadlessDriver.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/StopRequest.h"
#include "platform/engine/Time.h"
#include "platform/services/LocalizationTable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiDescription.h"

namespace sprout {

namespace {
// Declared ahead because the constructor needs both tables, while their rows name handlers defined
// further down.
const std::vector<HeadlessDriver::CommandRow>& BasicCommands();
const std::vector<HeadlessDriver::ConditionRow>& BasicConditions();
}  // namespace

// The basic rows go in first, so a row that the game adds later under the same name takes the
// place of the basic one.
HeadlessDriver::HeadlessDriver(Engine& engine) : engine_(engine) {
    AddCommands(BasicCommands());
    AddConditions(BasicConditions());
}

void HeadlessDriver::AddCommands(const std::vector<CommandRow>& rows) {
    for (const CommandRow& row : rows) commands_[row.name] = row;
}

void HeadlessDriver::AddConditions(const std::vector<ConditionRow>& rows) {
    for (const ConditionRow& row : rows) conditions_[row.name] = row;
}

// The order of adding is kept: Watched pairs each watch with its end function by index.
void HeadlessDriver::AddWaitWatch(WaitWatch watch) { watches_.push_back(std::move(watch)); }

std::string HeadlessDriver::Usage(const std::string& name, const std::string& arguments) {
    return arguments.empty() ? name : name + " " + arguments;
}

namespace {
// The number of words a condition takes: one per <...> of its arguments.
size_t Arity(const std::string& arguments) {
    // Counts the opening brackets, so "<path> <text or key>" takes two words although it shows
    // four. An optional word must therefore be written without angle brackets in a condition's
    // arguments, or it would count as required.
    size_t n = 0;
    for (char c : arguments) n += c == '<';
    return n;
}
}  // namespace

// Goes through the line once with two flags: in_word says that a word has begun, quoted that
// blanks belong to it. Quotes may start or end inside a word, so "a b"c gives the single word a
// bc.
bool HeadlessDriver::SplitWords(const std::string& line, Args& out, std::string& error) {
    out.clear();
    std::string cur;
    bool in_word = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // A backslash escapes only a quote or another backslash, and only inside quotes.
            // Before any other character it stays in the word, so "a\n" keeps both the backslash
            // and the n.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                cur.push_back(line[++i]);
            } else if (c == '"') {
                quoted = false;
            } else {
                cur.push_back(c);
            }
        } else if (c == '"') {
            // Starting the word at the quote, not at its first character, lets "" give an empty
            // word; retype needs one to clear a field.
            quoted = in_word = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (in_word) out.push_back(std::move(cur));
            // The word may just have been moved out, which leaves the string with unspecified
            // contents, so it is cleared before the next word.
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

// Takes what strtod takes as long as it uses up the whole text, so 1e3 is 1000, while 5s is
// refused. The result is written to out even when the parse fails, so callers must look at the
// return value first.
bool HeadlessDriver::ParseNumber(const std::string& text, double& out, std::string& error, double max) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The empty text needs its own test: strtod stops at its terminator and gives 0, which would
    // otherwise pass. The finite test refuses inf and nan, which strtod also reads.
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

// Failures before the lookup succeeds (a bad quote, no words, an unknown name) return early and
// reach neither callback. Once a command is found, both callbacks run if set, also when the
// handler refuses or throws a standard exception.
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
    if (before_command) before_command(words);
    // An error that the handler set before it threw is kept, as it says more than the exception's
    // text. The fields stay null in that case and add nothing to the answer.
    try {
        fields = it->second.handler(*this, args, error);
    } catch (const std::exception& e) {
        // Whatever a command meets, the driver answers and keeps reading.
        if (error.empty()) error = std::string("the command failed: ") + e.what();
    }
    // A refused command still tells what it can (where the clock stands, the ads a wait saw).
    Json answer = error.empty()
                      ? Json{{"ok", true}}
                      : Json{{"ok", false}, {"error", error}, {"usage", Usage(it->first, it->second.arguments)}};
    // A handler that returns {} gives null, not an object, and is skipped here. The fields are
    // copied over the answer, so one named ok or error would replace the driver's own; handlers
    // must not use those names.
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) answer[k] = v;
    if (on_command) on_command(words, answer);
    return answer;
}

namespace {

// One line of at most `max` bytes (the rest of a longer one is read and dropped); false at the
// end of input.
bool ReadLine(std::istream& in, std::string& line, size_t max, bool& too_long) {
    line.clear();
    too_long = false;
    // Reads the buffer byte by byte, so memory stays bounded by max however long the line is. The
    // stream's own state is not updated this way, which is why eofbit is set by hand below.
    std::streambuf* buf = in.rdbuf();
    for (;;) {
        // Kept as an int, because the end-of-file value must differ from every byte, 0xFF
        // included.
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline still counts as a line; only an end with nothing read
            // stops the loop in Run.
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
    // A stop request ends the run between commands; one that comes while a read waits on the
    // input ends the read (a command it cut short still gets its answer).
    while (!quit_ && !StopRequest::Requested() && ReadLine(in, line, kMaxLineBytes, too_long)) {
        // Blank lines and # comments get no answer, so a script's answers match its commands, not
        // its lines. An overlong line is answered even if it starts with #.
        if (!too_long && (line.empty() || line[0] == '#')) continue;
        Json answer = too_long ? Json{{"ok", false},
                                      {"error", fmt::format("a command line is limited to {} bytes", kMaxLineBytes)}}
                               : RunLine(line);
        // Answers quote what they were given; bytes that are not UTF-8 become U+FFFD.
        out << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
        // Flushed after each answer, because a program that drives the game through a pipe may
        // wait for it before it sends the next command. The answer to quit is also written before
        // the loop sees quit_.
        out.flush();
    }
}

namespace {
// Under an ad game time nearly stops, so waits in game time are also bounded in real time.
constexpr int kMaxRealFrames = 60 * 60 * 10;
// The bound of a wait_until line that gives none.
constexpr double kDefaultWaitGameSeconds = 30.0;

// Why a tap on the element at `path` would do nothing now, or "".
std::string WhyNotTappable(Engine& engine, const std::string& path) {
    // The tests go from the object to the event system to the element's own state, so the reason
    // names the first obstacle. Serves as the tappable condition, which wait_until asks again
    // after every frame.
    Object* o = engine.FindObject(path);
    if (!o) return "no object at \"" + path + "\"";
    EventSystem* events = EventSystem::Current();
    if (!events) return "no event system";
    std::string why = events->Reach(o);
    if (!why.empty()) return why;
    const Json element = DescribeElement(*o);
    // An element whose description has no interactable entry counts as interactable, just as one
    // without an animating entry counts as at rest.
    if (!element.value("interactable", true)) return path + " is not interactable";
    // A window still popping in or out takes taps, but no player would aim at it yet.
    if (element.value("animating", false)) return path + " is animating";
    return "";
}

// Why a player could not type into the field at `path` now, or ""; `field` hears the field.
std::string WhyNotTypable(Engine& engine, const std::string& path, InputField*& field) {
    Object* o = engine.FindObject(path);
    // Set before any reason is returned, so the field can be null or unable to take text; the
    // caller may use it only when the reason is empty.
    field = o ? o->GetComponent<InputField>() : nullptr;
    if (!field) return "no input field at \"" + path + "\"";
    EventSystem* events = EventSystem::Current();
    if (!events) return "no event system";
    std::string why = events->Reach(o);
    if (!why.empty()) return why;
    if (!field->interactable || !field->isActiveAndEnabled())
        return "the field at \"" + path + "\" does not take text now";
    return "";
}

// Drains the log, so a line is given out once and the next log command starts after it. A level
// other than Info is answered as error.
HeadlessDriver::Json LogLines() {
    HeadlessDriver::Json lines = HeadlessDriver::Json::array();
    for (auto& l : Log::Drain())
        lines.push_back({{"level", l.level == LogLevel::Info ? "info" : "error"}, {"text", l.text}});
    return lines;
}

// tap, press and release: the real hit test at the element's centre, then a frame to deliver.
HeadlessDriver::Json Pointer(HeadlessDriver& d, const std::string& verb, const HeadlessDriver::Args& a,
                             std::string& err) {
    if (a.size() != 1) {
        err = verb + " takes one object path";
        return {};
    }
    Object* o = d.engine().FindObject(a[0]);
    if (!o) {
        err = "no object at \"" + a[0] + "\"";
        return {};
    }
    EventSystem* events = EventSystem::Current();
    if (!events) {
        err = "no event system";
        return {};
    }
    // A verb other than tap or press is taken as release, so the command table must pass only
    // these three. An empty string means that the event was accepted; a refusal runs no frame.
    std::string why = verb == "tap" ? events->TapAt(o) : verb == "press" ? events->PressAt(o) : events->ReleaseAt(o);
    if (!why.empty())
        err = why;
    else
        d.engine().RunFrames(1);  // deliver the events
    return HeadlessDriver::Json{{"target", a[0]}};
}

// type appends as the keyboard does; retype selects everything first and types over it.
HeadlessDriver::Json TypeText(HeadlessDriver& d, bool replace, const HeadlessDriver::Args& a, std::string& err) {
    const std::string verb = replace ? "retype" : "type";
    if (a.size() != 2) {
        err = verb + " takes an object path and one (quoted) text";
        return {};
    }
    InputField* field = nullptr;
    err = WhyNotTypable(d.engine(), a[0], field);
    if (!err.empty()) return {};
    // The old text goes first, so that the new text is typed into an empty field.
    if (replace) field->SetText("");
    // Retype with an empty text skips Type: clearing the field was the whole task, and a false
    // from Type would turn it into an error. Plain type calls Type even for an empty text.
    if ((!replace || !a[1].empty()) && !field->Type(a[1]))
        err = "nothing of \"" + a[1] + "\" fitted into the field at \"" + a[0] + "\"";
    // Answers with what the field holds now, not with the argument, so a script can see what the
    // field made of it.
    return HeadlessDriver::Json{{"text", field->text}};
}

HeadlessDriver::Json PressKey(HeadlessDriver&, const HeadlessDriver::Args& a, std::string& err) {
    static const std::map<std::string, EventSystem::Key> kKeys = {{"enter", EventSystem::Key::Enter},
                                                                  {"backspace", EventSystem::Key::Backspace},
                                                                  {"escape", EventSystem::Key::Escape}};
    // A wrong number of words is treated as an unknown key, so one message covers both cases.
    auto it = a.size() == 1 ? kKeys.find(a[0]) : kKeys.end();
    EventSystem* events = EventSystem::Current();
    if (it == kKeys.end() || !events) {
        err = events ? "key takes enter, backspace or escape" : "no event system";
        return {};
    }
    std::string why;
    // A key that nothing handled is not a refusal: the command still answers ok, with handled
    // false and the reason under why.
    const bool handled = events->PressKey(it->second, &why);
    HeadlessDriver::Json answer{{"handled", handled}};
    if (!handled) answer["why"] = why;
    return answer;
}

// A `text` condition: the element, or a label shown inside it, shows `want` or the text of the
// key `want` in the language in use.
std::string WhyNotShowing(Engine& engine, const std::string& path, const std::string& want) {
    Object* o = engine.FindObject(path);
    // An object waiting to be destroyed counts as gone, although FindObject can still return it.
    if (!o || o->IsDestroyPending()) return "no object at \"" + path + "\"";
    if (!o->activeInHierarchy()) return path + " is hidden";
    // Looked up on each test, so a change of language during a wait is seen. A literal text
    // without an entry in the table gives no translation and is only compared as it stands.
    const std::optional<std::string> translated = LocalizationTable::Get(want);
    std::string shown;
    for (Label* label : o->GetComponentsInChildren<Label>()) {
        // Labels that are not active are left out of both the match and the reason, which lists
        // only text on show, such as: shows "Yes", "No".
        if (!label->isActiveAndEnabled()) continue;
        const std::string text = label->PlainText();
        // The label's text is plain, so the translation's rich text is parsed down to plain text
        // before the two are compared.
        if (text == want || (translated && text == PlainText(ParseRichText(*translated)))) return "";
        shown += (shown.empty() ? "" : ", ") + ("\"" + text + "\"");
    }
    return path + (shown.empty() ? " shows no text" : " shows " + shown);
}

// Returned by the step, frames and game_time handlers even when they refuse, so the answer tells
// where the clock stands.
HeadlessDriver::Json TimeNow() { return HeadlessDriver::Json{{"time", Time::time}, {"frame", Time::frameCount}}; }

HeadlessDriver::Json Step(HeadlessDriver& d, const HeadlessDriver::Args& a, std::string& err) {
    double s = 0;
    if (a.size() != 1)
        err = "step takes one number of seconds";
    else if (HeadlessDriver::ParseNumber(a[0], s, err))
        d.engine().RunFor(s);
    return TimeNow();
}

HeadlessDriver::Json Frames(HeadlessDriver& d, const HeadlessDriver::Args& a, std::string& err) {
    double n = 0;
    if (a.size() != 1)
        err = "frames takes one whole number";
    else if (HeadlessDriver::ParseNumber(a[0], n, err, HeadlessDriver::kMaxFrames)) {
        // Compared with its floor after parsing, so 1e3 runs 1000 frames and 2.5 is refused. The
        // upper limit, 86400 * 60 = 5184000, fits an int, so the cast below cannot overflow.
        if (n != std::floor(n))
            err = "frames takes one whole number";
        else
            d.engine().RunFrames(static_cast<int>(n));
    }
    return TimeNow();
}

HeadlessDriver::Json GameTime(HeadlessDriver& d, const HeadlessDriver::Args& a, std::string& err) {
    double s = 0;
    if (a.size() != 1)
        err = "game_time takes one number of seconds";
    else if (HeadlessDriver::ParseNumber(a[0], s, err)) {
        // Added frame times can end a hair below the target, and the small slack keeps that from
        // costing one more frame. With 0 seconds the end lies just before the present, so no frame
        // runs.
        double end = Time::time + s - 1e-9;
        // Bounded: under a frozen clock this would never end.
        for (int i = 0; Time::time < end && i < kMaxRealFrames; ++i) d.engine().RunFrames(1);
    }
    // Reaching the frame cap sets no error; the caller learns from the time in the answer how far
    // the game clock came.
    return TimeNow();
}

HeadlessDriver::Json Scenes(HeadlessDriver& d, const HeadlessDriver::Args&, std::string&) {
    HeadlessDriver::Json names = HeadlessDriver::Json::array();
    for (Scene* s : d.engine().Scenes()) names.push_back(s->name());
    return HeadlessDriver::Json{{"active", d.engine().ActiveSceneName()}, {"loaded", names}};
}

using Args = HeadlessDriver::Args;
using Json = HeadlessDriver::Json;

// A raw pointer event, queued for the next frame's input moment as the window's input is (a
// drag over the world, which no element takes). Runs no frame: events given one after another
// arrive in one frame, as they do from a quick hand.
Json QueuePointer(HeadlessDriver&, const Args& a, std::string& err) {
    static const std::map<std::string, PointerPhase> kPhases = {
        {"down", PointerPhase::Down}, {"move", PointerPhase::Move}, {"up", PointerPhase::Up}};
    // With a wrong number of words the lookup is skipped, so a[0] is never read from an empty
    // list.
    auto phase = a.size() == 3 ? kPhases.find(a[0]) : kPhases.end();
    double x = 0, y = 0;
    if (phase == kPhases.end()) {
        err = "pointer takes down, move or up, then x and y in canvas units";
        return {};
    }
    // Both edges of the reference size are allowed. The second number is parsed only if the first
    // is good, so the error speaks of the first bad one.
    if (!HeadlessDriver::ParseNumber(a[1], x, err, Canvas::kReferenceWidth) ||
        !HeadlessDriver::ParseNumber(a[2], y, err, Canvas::kReferenceHeight))
        return {};
    EventSystem* events = EventSystem::Current();
    if (!events) {
        err = "no event system";
        return {};
    }
    events->Queue(phase->second, {static_cast<float>(x), static_cast<float>(y)}, -1);
    return Json{{"queued", a[0]}, {"at", {x, y}}};
}

// Later, the draws already made would differ from a run seeded at its start.
Json Seed(HeadlessDriver&, const Args& a, std::string& err) {
    uint64_t seed = 0;
    // A null end marks a wrong number of words and is tested first below, before a[0] is read.
    const char* end = a.size() == 1 ? a[0].data() + a[0].size() : nullptr;
    // Parsed as an integer, because a double cannot hold every whole number above 2^53 and would
    // change large seeds. The number must reach the end of the word: for 12a the parse stops at
    // the a. An empty word stops at its own end, so it is tested apart.
    if (!end || a[0].empty() || std::from_chars(a[0].data(), end, seed).ptr != end) {
        err = "seed takes one whole number from 0";
        return {};
    }
    if (Time::frameCount > 0) {
        err = fmt::format("seed comes before the first frame, and {} frames have run", Time::frameCount);
        return {};
    }
    Random::Seed(seed);
    return Json{{"seed", seed}};
}

// A waiting command run under the driver's watches.
template <Json (*Run)(HeadlessDriver&, const Args&, std::string&)>
Json Watch(HeadlessDriver& d, const Args& a, std::string& err) {
    // The command function is a template argument, so Watch<Step> has the signature of a handler
    // and can stand in the table as it is.
    return d.Watched([&](std::string& e) { return Run(d, a, e); }, err);
}

// clang-format off
const std::vector<HeadlessDriver::CommandRow>& BasicCommands() {
    static const std::vector<HeadlessDriver::CommandRow> kRows = {
        {"help", "", "every command and every wait_until condition",
         [](HeadlessDriver& d, const Args&, std::string&) { return d.Help(); }},
        {"step", "<seconds>", "runs frames of 1/60 s for that many real seconds", Watch<Step>},
        {"frames", "<n>", "runs n frames", Watch<Frames>},
        {"game_time", "<seconds>", "runs frames until that much game time has passed", Watch<GameTime>},
        {"wait_until", "<condition> [max_game_seconds]", "runs frames until the condition holds (see conditions)",
         [](HeadlessDriver& d, const Args& a, std::string& err) {
             return d.Watched([&](std::string& e) { return d.WaitUntil(a, e); }, err);
         }},
        {"tap", "<path>", "pointer down and up at the element's centre, then one frame",
         [](HeadlessDriver& d, const Args& a, std::string& err) { return Pointer(d, "tap", a, err); }},
        {"press", "<path>", "pointer down at the element's centre, then one frame",
         [](HeadlessDriver& d, const Args& a, std::string& err) { return Pointer(d, "press", a, err); }},
        {"pointer", "<down|move|up> <x> <y>", "queues a raw pointer event at a canvas point for the next frame",
         QueuePointer},
        {"release", "<path>", "pointer up at the element's centre, then one frame",
         [](HeadlessDriver& d, const Args& a, std::string& err) { return Pointer(d, "release", a, err); }},
        {"type", "<path> <text>", "appends the text to an input field, as the keyboard does",
         [](HeadlessDriver& d, const Args& a, std::string& err) { return TypeText(d, false, a, err); }},
        {"retype", "<path> <text>", "replaces an input field's text",
         [](HeadlessDriver& d, const Args& a, std::string& err) { return TypeText(d, true, a, err); }},
        {"key", "<enter|backspace|escape>", "presses a key as the keyboard gives it", PressKey},
        {"scene", "", "the active scene and the loaded ones", Scenes},
        {"seed", "<n>", "seeds the game's random numbers, as --seed does; only before the first frame", Seed},
        {"ui", "", "the visible UI tree",
         [](HeadlessDriver& d, const Args&, std::string&) { return Json{{"ui", DescribeUi(d.engine())}}; }},
        {"log", "", "the log lines since the last log",
         [](HeadlessDriver&, const Args&, std::string&) { return Json{{"lines", LogLines()}}; }},
        {"quit", "", "ends the run",
         [](HeadlessDriver& d, const Args&, std::string&) { d.RequestQuit(); return Json::object(); }},
    };
    return kRows;
}

const std::vector<HeadlessDriver::ConditionRow>& BasicConditions() {
    // Tests read a[0] and a[1] without checking, since ParseWait gives each one as many words as
    // its arguments show. The row any has no test: ParseWait replaces it with the conditions that
    // follow it.
    static const std::vector<HeadlessDriver::ConditionRow> kRows = {
        {"tappable", "<path>", "a tap would reach it, it is interactable and at rest",
         [](HeadlessDriver& d, const Args& a) { return WhyNotTappable(d.engine(), a[0]); }},
        {"scene", "<name>", "the active scene",
         [](HeadlessDriver& d, const Args& a) -> std::string {
             std::string active = d.engine().ActiveSceneName();
             return active == a[0] ? "" : "the active scene is \"" + active + "\"";
         }},
        {"any", "<condition> <condition>...", "the first of the conditions (each with its words) that holds",
         nullptr},
        {"text", "<path> <text or key>", "the element or a label in it shows the text, or the key's translation",
         [](HeadlessDriver& d, const Args& a) { return WhyNotShowing(d.engine(), a[0], a[1]); }},
        {"exists", "<path>", "an object is at the path, shown or hidden",
         [](HeadlessDriver& d, const Args& a) -> std::string {
             Object* o = d.engine().FindObject(a[0]);
             return o && !o->IsDestroyPending() ? "" : "no object at \"" + a[0] + "\"";
         }},
    };
    return kRows;
}
// clang-format on
}  // namespace

// The tables are maps, so both lists come out sorted by name, whatever the order in which the rows
// were added.
HeadlessDriver::Json HeadlessDriver::Help() const {
    Json list = Json::array();
    for (auto& [name, c] : commands_) list.push_back(Usage(name, c.arguments) + "  -- " + c.help);
    Json conditions = Json::array();
    for (auto& [name, c] : conditions_) conditions.push_back(Usage(name, c.arguments) + "  -- " + c.help);
    return Json{{"commands", list}, {"conditions", conditions}};
}

std::string HeadlessDriver::Asked::Text() const {
    std::string text = row->name;
    for (const std::string& w : words) text += " " + w;
    return text;
}

std::string HeadlessDriver::UnknownCondition(const std::string& name) const {
    std::string err = name.empty() ? "wait_until takes a condition" : "unknown condition \"" + name + "\"";
    // Used before the first name, then changed to a comma, so the message reads: one of: any,
    // exists, scene.
    const char* separator = "; one of: ";
    for (auto& [known, c] : conditions_) {
        err += separator + known;
        separator = ", ";
    }
    return err;
}

// Fills asked with one entry for a plain condition, or with one per condition for any. The bound
// starts at the default and is replaced only when the line ends in a number of its own.
bool HeadlessDriver::ParseWait(const Args& a, std::vector<Asked>& asked, double& bound, std::string& err) const {
    bound = kDefaultWaitGameSeconds;
    auto row = a.empty() ? conditions_.end() : conditions_.find(a[0]);
    if (row == conditions_.end()) {
        err = UnknownCondition(a.empty() ? "" : a[0]);
        return false;
    }
    if (row->first != "any") {
        const size_t arity = Arity(row->second.arguments);
        // One word more than the condition needs is the bound. For text Menu/Title Play 5 the
        // arity is 2 and there are 4 words, so 5 is the bound and Menu/Title and Play are the
        // condition's words.
        if (a.size() != arity + 1 && a.size() != arity + 2) {
            err = "wait_until " + Usage(row->first, row->second.arguments) + " [max_game_seconds]";
            return false;
        }
        if (a.size() == arity + 2 && !ParseNumber(a.back(), bound, err)) return false;
        // Points into the conditions map, whose nodes stay in place when other rows are added, so
        // the pointer holds for the whole wait.
        asked.push_back({&row->second, Args(a.begin() + 1, a.begin() + 1 + static_cast<std::ptrdiff_t>(arity))});
        return true;
    }
    // any: conditions one after another, each with its words; a number after the last is the bound.
    size_t i = 1;
    // Here i stands on a condition's name and jumps past its words. For any tappable Ok scene Menu
    // 5 it goes from 1 to 3 to 5, where 5 is no condition and becomes the bound.
    while (i < a.size()) {
        auto next = conditions_.find(a[i]);
        if (next == conditions_.end() || next->first == "any") {
            // Only the last word can be the bound, and only after at least one condition. A last
            // word that is no condition is therefore read as a number and gets that parser's error
            // if it is none.
            if (i + 1 == a.size() && !asked.empty() && next == conditions_.end()) return ParseNumber(a[i], bound, err);
            err = next == conditions_.end() ? UnknownCondition(a[i]) : "any takes conditions, not another any";
            return false;
        }
        const size_t arity = Arity(next->second.arguments);
        // A condition takes its words before a bound is looked for, so in any scene 5 the 5 is the
        // scene's name.
        if (i + 1 + arity > a.size()) {
            err = "any: " + Usage(next->first, next->second.arguments) + " lacks its words";
            return false;
        }
        asked.push_back({&next->second, Args(a.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                             a.begin() + static_cast<std::ptrdiff_t>(i + 1 + arity))});
        i += 1 + arity;
    }
    // Reached with nothing asked only when any stands alone; other bad lines have returned above.
    if (asked.empty()) err = "wait_until any <condition> <condition>... [max_game_seconds]";
    return !asked.empty();
}

HeadlessDriver::Json HeadlessDriver::WaitUntil(const Args& a, std::string& err) {
    std::vector<Asked> asked;
    double bound = 0;
    if (!ParseWait(a, asked, bound, err)) return {};
    const double start = Time::time;
    int frames = 0;
    // "" once one holds; else why each does not.
    std::vector<std::string> why(asked.size());
    // Tests in the order given and stops at the first that holds, so the earlier one wins when
    // several hold in the same frame. The reasons are complete only when it returns null, the one
    // case in which they are used.
    auto held = [&]() -> const Asked* {
        for (size_t i = 0; i < asked.size(); ++i) {
            why[i] = asked[i].row->test(*this, asked[i].words);
            if (why[i].empty()) return &asked[i];
        }
        return nullptr;
    };
    // Tested once before any frame, so a condition that holds already answers with 0 frames, and a
    // bound of 0 makes the wait a plain check.
    const Asked* first = held();
    // Ends on the game-time bound, on the frame cap when the game clock barely moves, or on a stop
    // request. The last two also count as not held and are answered with an error.
    while (!first && Time::time - start < bound - 1e-9 && frames < kMaxRealFrames && !StopRequest::Requested()) {
        engine_.RunFrames(1);
        ++frames;
        first = held();
    }
    Json answer{{"frames", frames}, {"time", Time::time}, {"frame", Time::frameCount}};
    if (a[0] == "any" && first) answer["held"] = first->Text();
    if (first) return answer;
    const bool any = a[0] == "any";
    std::string reasons;
    // No condition held, so each reason comes from the last test made. For scene Game 0 with Menu
    // active, the error reads: scene did not hold after 0 frames (0.00 game seconds): the active
    // scene is "Menu".
    for (size_t i = 0; i < asked.size(); ++i)
        reasons += (i ? "; " : "") + (any ? asked[i].Text() + ": " : std::string()) + why[i];
    err =
        fmt::format("{} after {} frames ({:.2f} game seconds): {}",
                    any ? "none of the conditions held" : a[0] + " did not hold", frames, Time::time - start, reasons);
    return answer;
}

HeadlessDriver::Json HeadlessDriver::Watched(const std::function<Json(std::string& error)>& wait, std::string& err) {
    std::vector<std::function<WaitReport()>> ends;
    ends.reserve(watches_.size());
    // All watches start before the wait runs, so they cover its first frame too. A wait refused
    // for its arguments is also started and ended.
    for (const WaitWatch& w : watches_) ends.push_back(w.start());
    Json answer = wait(err);
    // A wait refused for a bad line returns null; it becomes an object here to take the watches'
    // fields.
    if (!answer.is_object()) answer = Json::object();
    for (size_t i = 0; i < ends.size(); ++i) {
        WaitReport report = ends[i]();
        // Added whether the wait succeeded or not. A watch's key must differ from the wait's own
        // fields, such as time or frames, because it would replace them.
        answer[watches_[i].key] = std::move(report.field);
        // The words only explain a wait that failed, so they are appended in brackets to its error
        // and dropped on success.
        if (!err.empty() && !report.words.empty()) err += " (" + report.words + ")";
    }
    return answer;
}

}  // namespace sprout
