#include "platform/engine/Animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace sprout {

const AnimatorState* AnimatorController::FindState(std::string_view n) const {
    for (auto& s : states)
        if (s.name == n) return &s;
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJsonText(std::string_view text, std::string_view source,
                                                                     std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AnimatorController> {
        if (error) *error = std::string(source) + ": " + why;
        return nullptr;
    };
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto c = std::make_shared<AnimatorController>();
    c->name = j.value("name", std::string(source));
    if (!j.contains("states") || !j["states"].is_array()) return fail("\"states\" must be an array");
    for (auto& s : j["states"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return fail("a state needs a \"name\"");
        AnimatorState st;
        st.name = s["name"];
        st.length = s.value("length", 0.f);
        st.loop = s.value("loop", false);
        st.end_event = s.value("end_event", std::string());
        st.next = s.value("next", std::string());
        if (st.length < 0) return fail("state \"" + st.name + "\": negative length");
        c->states.push_back(std::move(st));
    }
    if (c->states.empty()) return fail("no states");
    c->default_state = j.value("default", c->states.front().name);
    if (!c->FindState(c->default_state)) return fail("default state \"" + c->default_state + "\" is not a state");
    for (auto& st : c->states)
        if (!st.next.empty() && !c->FindState(st.next))
            return fail("state \"" + st.name + "\": next state \"" + st.next + "\" is not a state");
    if (j.contains("transitions")) {
        for (auto& t : j["transitions"]) {
            AnimatorTransition tr;
            tr.from = t.value("from", std::string());
            tr.trigger = t.value("trigger", std::string());
            tr.to = t.value("to", std::string());
            if (tr.trigger.empty()) return fail("a transition needs a \"trigger\"");
            if (!c->FindState(tr.to))
                return fail("transition on \"" + tr.trigger + "\": unknown state \"" + tr.to + "\"");
            if (!tr.from.empty() && tr.from != "*" && !c->FindState(tr.from))
                return fail("transition on \"" + tr.trigger + "\": unknown state \"" + tr.from + "\"");
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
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

float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(StringToHash(name));
    return it == floats_.end() ? 0.f : it->second;
}

void Animator::AddEventHandler(std::string event, std::function<void()> handler) {
    handlers_.emplace(std::move(event), std::move(handler));
}

void Animator::OnEnable() {
    if (!controller) return;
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
    time_ = normalized_time * st->length;
}

const AnimatorState* Animator::Current() const {
    // The state looked up once per state change (and again if the controller is replaced).
    if (current_of_ != controller || current_name_ != &state_) {
        current_of_ = controller;
        current_name_ = &state_;
        current_ = controller ? controller->FindState(state_) : nullptr;
    }
    return current_;
}

void Animator::Enter(const std::string& state) {
    state_ = state;
    current_name_ = nullptr;
    time_ = 0.f;
    end_fired_ = false;
}

float Animator::NormalizedTime() const {
    if (!controller) return 0.f;
    const AnimatorState* st = controller->FindState(state_);
    if (!st || st->length <= 0.f) return 1.f;
    return time_ / st->length;
}

void Animator::Fire(const std::string& event) {
    if (event.empty()) return;
    auto [b, e] = handlers_.equal_range(event);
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
        while (time_ >= st->length) {
            time_ -= st->length;
            Fire(st->end_event);
        }
        return;
    }
    if (time_ >= st->length && !end_fired_) {
        end_fired_ = true;
        time_ = st->length;
        std::string ev = st->end_event, next = st->next, name = st->name;
        Fire(ev);  // may change state
        if (!next.empty() && state_ == name) Enter(next);
    }
}

}  // namespace sprout
