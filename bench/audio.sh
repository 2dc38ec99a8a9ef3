#!/usr/bin/env bash
# The sound's figures: the size of the shipped audio files; a minute of the first level played on
# SDL's disk driver (the real mixer, writing what a device would play into a file) with its peak
# and RMS levels and a count of clipped samples (sox); and the share of a core the mixer's thread
# used over that minute (from /proc). The minute is played by the headless driver with --sound,
# one frame each 1/60 s of real time, answering each question with its first answer.
#
#   bench/audio.sh [build-dir] [seconds]     (default: build, 60)
# Leaves the mix as <build>/audio-minute.wav.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
seconds=${2:-60}
sprout=$build/sprout
[ -x "$sprout" ] || { echo "no $sprout: build it first" >&2; exit 1; }
command -v sox >/dev/null || { echo "bench/audio.sh needs sox (scripts/install-deps.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "audio files: $(find "$here/content/audio" -name '*.ogg' | wc -l) Ogg files," \
  "$(du -cb "$here"/content/audio/*/*.ogg | tail -1 | cut -f1) bytes in all"

answer="level_0:Canvas/QuestionPanel/Panel/Answers/Answer0"
# One real second a line: a tap on the first answer (refused while none is up), then a second of
# play; the birthday and the next level come as they come.
{
  for _ in $(seq 1 "$seconds"); do
    echo "tap $answer"
    echo "step 1"
  done
  echo "quit"
} >"$work/play.txt"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mix.raw" "$sprout" --headless --sound --quiet \
  --data-dir "$work/data" --commands "$work/play.txt" >"$work/answers.jsonl" 2>"$work/stderr.txt" &
pid=$!
start=$(date +%s.%N)
ticks=0 elapsed=0
# The mixer's thread is SDL's playback thread; its CPU time is read until the run ends.
while kill -0 "$pid" 2>/dev/null; do
  now=$(date +%s.%N)
  for task in /proc/$pid/task/*; do
    if grep -q '^SDLAudio' "$task/comm" 2>/dev/null; then
      t=$(awk '{print $14 + $15}' "$task/stat" 2>/dev/null || echo "")
      if [ -n "$t" ]; then ticks=$t; elapsed=$(echo "$now - $start" | bc -l); fi
    fi
  done
  sleep 0.5
done
wait "$pid" || { echo "the run failed:" >&2; cat "$work/stderr.txt" >&2; exit 1; }
[ -s "$work/mix.raw" ] || { echo "nothing was written: is SDL's disk driver there?" >&2; cat "$work/stderr.txt" >&2; exit 1; }
echo "answers taken: $(grep -c '"target"' "$work/answers.jsonl" || true)"

hz=$(getconf CLK_TCK)
echo "mixer thread: $(echo "scale=4; $ticks / $hz" | bc -l) s of CPU over $(printf '%.1f' "$elapsed") s:" \
  "$(echo "scale=4; $ticks / $hz / $elapsed" | bc -l) of a core"

sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/mix.raw" "$build/audio-minute.wav"
echo "rendered: $(soxi -D "$build/audio-minute.wav") s -> $build/audio-minute.wav"
sox "$build/audio-minute.wav" -n stats 2>&1 | grep -E '^(Pk lev dB|RMS lev dB|RMS Pk dB|Flat factor)'
python3 - "$work/mix.raw" <<'EOF'
import array, sys
s = array.array("h", open(sys.argv[1], "rb").read())
clipped = sum(1 for v in s if v in (32767, -32768))
print(f"clipped samples: {clipped} of {len(s)}")
EOF
