/*
 * Play sorts the signals and rewinds, then Update advances the head by scaled frame time and
 * FireUpTo hands due signals to on_signal, with next_ marking the first unsent one. Playback ends
 * by itself after the last signal.
 */
#include "platform/engine/TimelinePlayer.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace sprout {

double TimelinePlayer::Duration() const { return signals.empty() ? 0 : signals.back().time; }

void TimelinePlayer::Play() {
    // Stable, so signals with equal times fire in their listed order.
    std::stable_sort(signals.begin(), signals.end(),
                     [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
    playing_ = true;
    head_ = 0;
    next_ = 0;
    FireUpTo(0);  // signals at 0 fire at once
}

void TimelinePlayer::Stop() { playing_ = false; }

void TimelinePlayer::OnEnable() {
    if (play_on_enable) Play();
}

void TimelinePlayer::OnDisable() { playing_ = false; }

void TimelinePlayer::Update() {
    if (!playing_) return;
    head_ += Time::deltaTime;
    FireUpTo(head_);
}

void TimelinePlayer::FireUpTo(double t) {
    // Testing playing_ on each pass lets a handler stop playback mid-batch; 1e-6 absorbs rounding
    // in summed frame times.
    while (playing_ && next_ < signals.size() && signals[next_].time <= t + 1e-6) {
        const TimelineSignal sig = signals[next_++];  // a handler may edit the list
        if (on_signal) on_signal(sig);
    }
    if (next_ >= signals.size()) playing_ = false;
}

}  // namespace sprout
