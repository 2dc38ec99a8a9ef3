#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldRule.h"

namespace sprout {

// An animation controller as data: states with clip lengths, trigger transitions and
// events at a clip's end. Usually read from JSON content (see FromJson).
struct AnimatorState {
    std::string name;
    float length = 0.f;  // seconds; 0 = a pose with no clip
    bool loop = false;
    std::string end_event;  // handler called when the clip reaches its end
    std::string next;       // state to go to after the clip ends ("" = stay)

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("name", &AnimatorState::name, FieldRule::Required());
        // An hour-long clip is a typing slip.
        field("length", &AnimatorState::length, FieldRule().AtLeast(0).AtMost(3600));
        field("loop", &AnimatorState::loop);
        field("end_event", &AnimatorState::end_event);
        field("next", &AnimatorState::next);
    }
};

struct AnimatorTransition {
    std::string from;     // "" or "*" = from any state
    std::string trigger;  // trigger name that fires it
    std::string to;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("from", &AnimatorTransition::from);
        field("trigger", &AnimatorTransition::trigger, FieldRule::Required().NonEmpty());
        field("to", &AnimatorTransition::to, FieldRule::Required());
    }
};

struct AnimatorController {
    std::string name;
    std::string default_state;  // the first state when the file gives none
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* FindState(std::string_view n) const;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("name", &AnimatorController::name);
        field("default", &AnimatorController::default_state);
        field("states", &AnimatorController::states, FieldRule::Required().NonEmpty());
        field("transitions", &AnimatorController::transitions);
    }

    // Reads {"default": "...", "states": [{"name","length","loop","end_event","next"}],
    //        "transitions": [{"from","trigger","to"}]}; null with every problem in `error`, a
    // line each, "source: key path: reason". Defined with the JSON readers
    // (platform/services/AnimatorFile.cpp), which this layer cannot include.
    static std::shared_ptr<AnimatorController> FromJsonText(std::string_view text, std::string_view source,
                                                            std::string* error);
};

// Plays an AnimatorController. Triggers stay set until a transition consumes them, as in the
// engines the game's content was designed for; re-enabling restarts at the default state.
class Animator : public Behaviour<Animator> {
  public:
    static int32_t StringToHash(std::string_view name);

    Animator() = default;
    // A copy takes the authored controller and settings only: its handlers belong to the
    // components of the copy, which register their own.
    Animator(const Animator& o)
        : Behaviour<Animator>(o),
          controller(o.controller),
          speed(o.speed),
          keep_state_on_disable(o.keep_state_on_disable) {}

    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.f;
    bool keep_state_on_disable = false;

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int32_t hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int32_t hash);
    bool IsTriggerSet(std::string_view name) const;
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
    void SetFloat(int32_t hash, float v) { floats_[hash] = v; }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int32_t hash) const;
    void Play(std::string_view state, float normalized_time = 0.f);

    const std::string& CurrentState() const { return state_; }
    // A number no other entry into a state of any animator has had: what a reader worked out
    // from CurrentState() holds while this stays the same.
    uint64_t StateSerial() const { return state_serial_; }
    float NormalizedTime() const;
    float StateTime() const { return time_; }
    // True while a clip that ends by itself is still playing (a window opening, a curtain
    // falling); a looping clip or a pose is never "playing" in this sense.
    bool IsPlayingClip() const;

    // Handlers for a clip's end events, registered by the components that own them.
    void AddEventHandler(std::string event, std::function<void()> handler);
    void ClearEventHandlers() { handlers_.clear(); }

    void OnEnable() override;
    void Update() override;
    // Advances by `dt`; exposed so callers can step it deterministically.
    void Step(float dt);

  private:
    void Enter(const std::string& state);
    void Fire(const std::string& event);
    // The state looked up once per state change (and again if the controller is replaced).
    const AnimatorState* Current() const {
        return current_of_ == controller && current_name_ == &state_ ? current_ : FindCurrent();
    }
    const AnimatorState* FindCurrent() const;
    std::string state_;
    uint64_t state_serial_ = 0;
    mutable std::shared_ptr<const AnimatorController> current_of_;  // kept: its address stays its own
    mutable const std::string* current_name_ = nullptr;             // &state_ while current_ is state_'s
    mutable const AnimatorState* current_ = nullptr;
    float time_ = 0.f;
    bool end_fired_ = false;
    std::vector<int32_t> triggers_;
    std::unordered_map<int32_t, float> floats_;
    std::unordered_multimap<std::string, std::function<void()>> handlers_;
};

// What a reader makes of an animator's state, from a table of state names (a name the table
// lacks means Meaning{}), worked out again only when the animator enters a state: readers that
// ask every frame compare no names.
template <typename Meaning>
class StateMeaning {
  public:
    template <size_t N>
    Meaning Of(const Animator& animator, const std::pair<const char*, Meaning> (&names)[N]) {
        if (serial_ != animator.StateSerial()) {
            meaning_ = Meaning{};
            for (const auto& [name, meaning] : names)
                if (animator.CurrentState() == name) {
                    meaning_ = meaning;
                    break;
                }
            serial_ = animator.StateSerial();
        }
        return meaning_;
    }

  private:
    Meaning meaning_{};
    uint64_t serial_ = UINT64_MAX;
};

}  // namespace sprout
