/*
 * Loads animation state machines from JSON and plays them. FromJsonText checks every state name
 * that `default`, `next` and the transitions refer to, so Step can enter those states without
 * checking again. Each Update calls Step, which first lets a set trigger switch the state, then
 * advances the time, then fires the end event and moves on to the next state. State changes go
 * through Enter, which restarts the time and the end marker together.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/JsonNesting.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace sprout {

// Of two states with the same name the first is found. The pointer leads into `states` and is lost
// once that list grows.
const AnimatorState* AnimatorController::FindState(std::string_view n) const {
    for (auto& s : states)
        if (s.name == n) return &s;
    return nullptr;
}

namespace {

using Json = nlohmann::ordered_json;

// The wording completes messages of the form "expected a text, found a list".
const char* KindOf(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a true/false value";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a text";
    if (j.is_array()) return "a list";
    return "an object";
}

// Reads the typed members of one controller file; the first problem is kept with its path
// ("states[2].length") and every later read is skipped.
struct ControllerReader {
    std::string problem;

    // Returns false so that a reader can pass it straight on and stop a chain of reads.
    bool Fail(const std::string& path, const std::string& why) {
        if (problem.empty()) problem = path + ": " + why;
        return false;
    }
    // The file's top level has an empty path, so its members read "name" rather than ".name".
    static std::string At(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }
    // A missing optional key succeeds and leaves `out` at its default. A key that is present with
    // another type fails either way, and null counts as another type.
    bool Text(const Json& obj, const std::string& path, const char* key, std::string& out, bool required = false) {
        auto it = obj.find(key);
        if (it == obj.end()) return required ? Fail(At(path, key), "missing") : true;
        if (!it->is_string()) return Fail(At(path, key), std::string("expected a text, found ") + KindOf(*it));
        out = it->get<std::string>();
        return true;
    }
    bool Flag(const Json& obj, const std::string& path, const char* key, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_boolean()) return Fail(At(path, key), std::string("expected true or false, found ") + KindOf(*it));
        out = it->get<bool>();
        return true;
    }
    bool Seconds(const Json& obj, const std::string& path, const char* key, float& out) {
        constexpr double kMaxSeconds = 3600;  // an hour-long clip is a typing slip
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number()) return Fail(At(path, key), std::string("expected a number, found ") + KindOf(*it));
        const double v = it->get<double>();
        // Written as a negated range so that a NaN would fail as well.
        if (!(v >= 0 && v <= kMaxSeconds))
            return Fail(At(path, key), fmt::format("must be from 0 to {} seconds", kMaxSeconds));
        out = static_cast<float>(v);
        return true;
    }
};

}  // namespace

// Gives either a fully checked controller or null with the first problem in `error`, if the caller
// passed one; a partly read controller is never returned.
std::shared_ptr<AnimatorController> AnimatorController::FromJsonText(std::string_view text, std::string_view source,
                                                                     std::string* error) {
    ControllerReader r;
    auto fail = [&](const std::string& why) -> std::shared_ptr<AnimatorController> {
        if (error) *error = std::string(source) + ": " + why;
        return nullptr;
    };
    // Checked on the raw text, before the parser has to follow the nesting.
    if (JsonTooDeepAt(text) != std::string_view::npos)
        return fail(fmt::format("nested more than {} levels deep", kMaxJsonDepth));
    // With exceptions switched off, malformed text comes back as a discarded value and is refused
    // on the next line.
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto c = std::make_shared<AnimatorController>();
    // The source serves as the name unless the file gives one.
    c->name = std::string(source);
    if (!r.Text(j, "", "name", c->name)) return fail(r.problem);
    auto states = j.find("states");
    if (states == j.end() || !states->is_array()) return fail("states: must be a list of states");
    for (size_t i = 0; i < states->size(); ++i) {
        const Json& s = (*states)[i];
        const std::string path = fmt::format("states[{}]", i);
        if (!s.is_object()) return fail(path + ": expected an object, found " + KindOf(s));
        AnimatorState st;
        if (!r.Text(s, path, "name", st.name, true) || !r.Seconds(s, path, "length", st.length) ||
            !r.Flag(s, path, "loop", st.loop) || !r.Text(s, path, "end_event", st.end_event) ||
            !r.Text(s, path, "next", st.next))
            return fail(r.problem);
        c->states.push_back(std::move(st));
    }
    if (c->states.empty()) return fail("states: no states");
    // The first state is the default unless the file names another; the check above makes front()
    // valid.
    c->default_state = c->states.front().name;
    if (!r.Text(j, "", "default", c->default_state)) return fail(r.problem);
    if (!c->FindState(c->default_state)) return fail("default: \"" + c->default_state + "\" is not a state");
    // A separate pass, because `next` may name a state that comes later in the list.
    for (size_t i = 0; i < c->states.size(); ++i) {
        const auto& st = c->states[i];
        if (!st.next.empty() && !c->FindState(st.next))
            return fail(fmt::format("states[{}].next: \"{}\" is not a state", i, st.next));
    }
    if (auto transitions = j.find("transitions"); transitions != j.end()) {
        if (!transitions->is_array()) return fail("transitions: must be a list of transitions");
        for (size_t i = 0; i < transitions->size(); ++i) {
            const Json& t = (*transitions)[i];
            const std::string path = fmt::format("transitions[{}]", i);
            if (!t.is_object()) return fail(path + ": expected an object, found " + KindOf(t));
            AnimatorTransition tr;
            if (!r.Text(t, path, "from", tr.from) || !r.Text(t, path, "trigger", tr.trigger, true) ||
                !r.Text(t, path, "to", tr.to, true))
                return fail(r.problem);
            // The required flag only demands that the key is there, so an empty text gets this
            // far.
            if (tr.trigger.empty()) return fail(path + ".trigger: must not be empty");
            if (!c->FindState(tr.to)) return fail(path + ".to: \"" + tr.to + "\" is not a state");
            // An empty `from` and "*" both mean any state, so neither is looked up.
            if (!tr.from.empty() && tr.from != "*" && !c->FindState(tr.from))
                return fail(path + ".from: \"" + tr.from + "\" is not a state");
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}

int32_t Animator::StringToHash(std::string_view name) {
    // FNV-1a; computed once by callers that keep the value.
    uint32_t h = 2166136261u;
    // Unsigned bytes keep characters above 127 from being sign-extended and changing the hash.
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

// Setting a trigger twice before it is used counts once. It stays set until a transition takes it,
// ResetTrigger removes it or OnEnable starts afresh.
void Animator::SetTrigger(int32_t hash) {
    for (int32_t t : triggers_)
        if (t == hash) return;
    triggers_.push_back(hash);
}

void Animator::ResetTrigger(int32_t hash) { std::erase(triggers_, hash); }

bool Animator::IsTriggerSet(std::string_view name) const {
    int32_t h = StringToHash(name);
    for (int32_t t : triggers_)
        if (t == h) return true;
    return false;
}

// A value that was never set reads as 0.
float Animator::GetFloat(int32_t hash) const {
    auto it = floats_.find(hash);
    return it == floats_.end() ? 0.f : it->second;
}

void Animator::AddEventHandler(std::string event, std::function<void()> handler) {
    handlers_.emplace(std::move(event), std::move(handler));
}

void Animator::OnEnable() {
    if (!controller) return;
    // With keep_state_on_disable the state, its time and the waiting triggers survive a disable.
    // The first enable has no state yet and always starts at the default.
    if (!keep_state_on_disable || state_.empty()) {
        triggers_.clear();
        Enter(controller->default_state);
    }
}

// An unknown state is logged and the current one plays on. Waiting triggers are left alone.
void Animator::Play(std::string_view state, float normalized_time) {
    if (!controller || !controller->FindState(state)) {
        Log::Error("Animator: no state \"" + std::string(state) + "\"");
        return;
    }
    Enter(std::string(state));
    const AnimatorState* st = controller->FindState(state_);
    // Comes after Enter, which sets the time to 0. With normalized_time 0.5 a clip of 2 seconds
    // starts at 1 second.
    time_ = normalized_time * st->length;
}

// Stores the state found together with the controller and name it was found for. Enter clears the
// stored name, so the old result no longer passes for the new state.
const AnimatorState* Animator::FindCurrent() const {
    current_of_ = controller;
    current_name_ = &state_;
    current_ = controller ? controller->FindState(state_) : nullptr;
    return current_;
}

void Animator::Enter(const std::string& state) {
    // One counter serves all animators, so two entries never share a serial, not even when the
    // same state is entered again.
    static uint64_t serials = 0;
    state_ = state;
    state_serial_ = ++serials;
    current_name_ = nullptr;
    time_ = 0.f;
    end_fired_ = false;
}

float Animator::NormalizedTime() const {
    if (!controller) return 0.f;
    const AnimatorState* st = Current();
    // A pose has no length to divide by and counts as finished.
    if (!st || st->length <= 0.f) return 1.f;
    return time_ / st->length;
}

// False for poses, loops and clips that have reached their length, so waiting on it ends even if
// the animator stays in the state.
bool Animator::IsPlayingClip() const {
    if (!controller || !isActiveAndEnabled()) return false;
    const AnimatorState* st = Current();
    return st && st->length > 0.f && !st->loop && time_ < st->length;
}

void Animator::Fire(const std::string& event) {
    if (event.empty()) return;
    auto [b, e] = handlers_.equal_range(event);
    // The handlers are copied before any is called, since one of them may add another handler and
    // disturb the range being walked.
    std::vector<std::function<void()>> calls;
    for (auto it = b; it != e; ++it) calls.push_back(it->second);
    if (calls.empty()) Log::Info("Animator: event \"" + event + "\" has no handler");
    for (auto& fn : calls) fn();
}

void Animator::Update() { Step(Time::deltaTime); }

namespace {
// A named empty list lets the loop in Step bind to either list by reference instead of copying the
// transitions.
const std::vector<AnimatorTransition> kNoTransitions;
}

void Animator::Step(float dt) {
    if (!controller) return;
    // Consume at most one trigger per frame (none set: nothing to look for).
    for (auto& tr : triggers_.empty() ? kNoTransitions : controller->transitions) {
        // The first matching transition in file order wins, whatever order the triggers were set
        // in. A trigger with no transition from the present state stays set and can still match
        // later.
        if (!tr.from.empty() && tr.from != "*" && tr.from != state_) continue;
        int32_t h = StringToHash(tr.trigger);
        auto it = std::find(triggers_.begin(), triggers_.end(), h);
        if (it == triggers_.end()) continue;
        triggers_.erase(it);
        Enter(tr.to);
        break;
    }
    // Looked up after the transition, so this frame's time already counts towards the new state.
    const AnimatorState* st = Current();
    if (!st) return;
    time_ += dt * speed;
    if (st->length <= 0.f) {
        // A pose: its "end" is reached at once.
        if (!end_fired_) {
            end_fired_ = true;
            std::string ev = st->end_event, next = st->next;
            Fire(ev);
            if (!next.empty() && state_ == st->name) Enter(next);
        }
        return;
    }
    if (st->loop) {
        // A long frame can finish several laps: with length 0.5, 1.2 seconds from the start fire
        // the event twice and leave 0.2.
        while (time_ >= st->length) {
            time_ -= st->length;
            Fire(st->end_event);
        }
        return;
    }
    if (time_ >= st->length && !end_fired_) {
        // Set before the event fires. A handler that calls Play gets the marker reset by Enter,
        // and setting it afterwards would silence the end of the new state.
        end_fired_ = true;
        time_ = st->length;
        // Copied because a handler may switch the state or the controller, after which `st` may no
        // longer be valid.
        std::string ev = st->end_event, next = st->next, name = st->name;
        Fire(ev);  // may change state
        // If the handler moved to a state of another name, its choice wins over `next`.
        if (!next.empty() && state_ == name) Enter(next);
    }
}

}  // namespace sprout
