/*
 * Runs a state machine over clip data. Step lets one set trigger pick a transition, adds the
 * elapsed time to the current state, and at a clip's end fires its event and moves to the next
 * state. Step, Play and OnEnable all change state through Enter, which restarts the clock and
 * makes Current look the state up again.
 */
#include "platform/engine/Animator.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace sprout {

const AnimatorState* AnimatorController::FindState(std::string_view n) const {
    for (auto& s : states)
        if (s.name == n) return &s;
    return nullptr;
}

int32_t Animator::StringToHash(std::string_view name) {
    // FNV-1a; computed once by callers that keep the value.
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

void Animator::SetTrigger(int32_t hash) {
    // A trigger set twice is held once, so a single transition uses it up.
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

float Animator::GetFloat(int32_t hash) const {
    auto it = floats_.find(hash);
    return it == floats_.end() ? 0.f : it->second;
}

void Animator::AddEventHandler(std::string event, std::function<void()> handler) {
    handlers_.emplace(std::move(event), std::move(handler));
}

void Animator::OnEnable() {
    if (!controller) return;
    // With keep_state_on_disable the state, its time and the pending triggers survive, unless no
    // state has been entered yet.
    if (!keep_state_on_disable || state_.empty()) {
        triggers_.clear();
        Enter(controller->default_state);
    }
}

void Animator::Play(std::string_view state, float normalized_time) {
    if (!controller || !controller->FindState(state)) {
        Log::Error("Animator: no state \"" + std::string(state) + "\"");
        return;
    }
    Enter(std::string(state));
    const AnimatorState* st = controller->FindState(state_);
    // Set after Enter, which zeroes the clock: 0.5 of a 2 second clip starts at 1 second.
    time_ = normalized_time * st->length;
}

const AnimatorState* Animator::FindCurrent() const {
    current_of_ = controller;
    current_name_ = &state_;
    current_ = controller ? controller->FindState(state_) : nullptr;
    return current_;
}

void Animator::Enter(const std::string& state) {
    static uint64_t serials = 0;
    state_ = state;
    // One count shared by all animators and starting at 1, so a serial of 0 means no state entered
    // yet.
    state_serial_ = ++serials;
    current_name_ = nullptr;
    time_ = 0.f;
    end_fired_ = false;
}

float Animator::NormalizedTime() const {
    if (!controller) return 0.f;
    const AnimatorState* st = Current();
    if (!st || st->length <= 0.f) return 1.f;
    return time_ / st->length;
}

bool Animator::IsPlayingClip() const {
    if (!controller || !isActiveAndEnabled()) return false;
    const AnimatorState* st = Current();
    return st && st->length > 0.f && !st->loop && time_ < st->length;
}

void Animator::Fire(const std::string& event) {
    if (event.empty()) return;
    auto [b, e] = handlers_.equal_range(event);
    // Copied first, since a handler may add or clear handlers while these run.
    std::vector<std::function<void()>> calls;
    for (auto it = b; it != e; ++it) calls.push_back(it->second);
    if (calls.empty()) Log::Info("Animator: event \"" + event + "\" has no handler");
    for (auto& fn : calls) fn();
}

void Animator::Update() { Step(Time::deltaTime); }

namespace {
const std::vector<AnimatorTransition> kNoTransitions;
}

void Animator::Step(float dt) {
    if (!controller) return;
    // Consume at most one trigger per frame (none set: nothing to look for).
    for (auto& tr : triggers_.empty() ? kNoTransitions : controller->transitions) {
        // The order of the list decides when several triggers are set; the others stay set for
        // later steps.
        if (!tr.from.empty() && tr.from != "*" && tr.from != state_) continue;
        int32_t h = StringToHash(tr.trigger);
        auto it = std::find(triggers_.begin(), triggers_.end(), h);
        if (it == triggers_.end()) continue;
        triggers_.erase(it);
        Enter(tr.to);
        break;
    }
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
        // A long step can pass the end more than once: with length 0.5 and time 1.2 the event
        // fires twice and 0.2 remains, if the handler leaves the state alone.
        while (time_ >= st->length) {
            time_ -= st->length;
            Fire(st->end_event);
        }
        return;
    }
    if (time_ >= st->length && !end_fired_) {
        end_fired_ = true;
        // Cut back to the clip's end so handlers read NormalizedTime() as 1; the overshoot is not
        // carried into the next state.
        time_ = st->length;
        std::string ev = st->end_event, next = st->next, name = st->name;
        Fire(ev);  // may change state
        if (!next.empty() && state_ == name) Enter(next);
    }
}

}  // namespace sprout
