#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace sprout {

// One authored signal on a timeline: at `time` seconds call entry point `name` with `args`.
struct TimelineSignal {
    double time = 0;
    std::string name;
    nlohmann::ordered_json args;
};

// Plays a list of signals in game time, firing each once as the play head passes it.
class TimelinePlayer : public Behaviour<TimelinePlayer> {
  public:
    std::vector<TimelineSignal> signals;  // kept sorted by time
    bool play_on_enable = true;
    std::function<void(const TimelineSignal&)> on_signal;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    double PlayHead() const { return head_; }
    double Duration() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void FireUpTo(double t);
    bool playing_ = false;
    double head_ = 0;
    size_t next_ = 0;
};

}  // namespace sprout
