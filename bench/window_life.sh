#!/usr/bin/env bash
# Whole lives drawn through the SDL renderer offscreen (the careful bot from the first level to
# the start over, default settings, the software renderer a machine without a GPU uses), each
# life in its own process. Every frame is timed on the wall clock (std::chrono::steady_clock,
# from the start of the frame to its end, drawing included; SPROUT_FRAME_TIMES, see
# src/platform/engine/FrameTimes.h) and kept with its kind: a camera blend, a window popping in,
# a level section starting, a scene being built, or an ordinary frame. The bot runs frames as
# fast as they go, except a frame the renderer holds for a new scene's pictures (a cheap one that
# shows nothing new): that one waits out its 1/60 s, as the window paced at 60 fps gives it.
#
# Prints, for each life, its peak resident memory and the renderer's own figures; then over all
# lives together the median, the 99th percentile and the slowest frame, in all and of every
# kind, and the median and range over the lives of each life's slowest frame.
#
# Where the save lives: `memory` (the default) puts the data directory in /dev/shm (tmpfs), so
# the figures are the game's own; `disk` puts it under the build directory, where every save
# moment waits for its fsync as a player's game does. `both` runs the two, interleaved.
# Offscreen timing shares the machine with whatever else runs: read the range, not only the median.
# Usage: bench/window_life.sh [build dir] [lives, default 3] [memory|disk|both]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
where=${3:-memory}
case "$where" in memory) places=(memory) ;; disk) places=(disk) ;; both) places=(memory disk) ;;
*) echo "where the save lives: memory, disk or both" >&2; exit 2 ;; esac
work=$(mktemp -d)
mem_base=/tmp
[ -d /dev/shm ] && mem_base=/dev/shm
mem_data=$(mktemp -d "$mem_base/sprout-window-life.XXXXXX")
disk_data=$(mktemp -d "$build/bench-window-life.XXXXXX")
trap 'rm -rf "$work" "$mem_data" "$disk_data"' EXIT
fs_of() { df -T "$1" | awk 'NR == 2 {print $2}'; }
for place in "${places[@]}"; do
    d=$mem_data
    [ "$place" = disk ] && d=$disk_data
    echo "save in $place: $d ($(fs_of "$d"))"
done

for run in $(seq 1 "$runs"); do
    for place in "${places[@]}"; do
        data=$mem_data
        [ "$place" = disk ] && data=$disk_data
        rm -rf "${data:?}"/*
        log="$work/log-$place-$run"
        times="$work/frames-$place-$run"
        # The parent's view of its child: the peak resident set of the whole process, in kB.
        peak=$(SDL_VIDEODRIVER=offscreen SPROUT_FRAME_TIMES="$times" python3 - "$build/sprout" "$data" "$log" <<'PY'
import resource, subprocess, sys
exe, data, log = sys.argv[1:4]
with open(log, "w") as out:
    code = subprocess.run([exe, "--autoplay", "careful", "--lives", "1", "--renderer", "sdl", "--data-dir", data],
                          stdout=out, stderr=subprocess.STDOUT).returncode
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss if code == 0 else "failed:%d" % code)
PY
        )
        summary=$(grep '"summary":true' "$log" | tail -1 || true)
        echo "life $run, save in $place: peak resident memory $((${peak//[!0-9]/} / 1024)) MB${peak//[0-9]/}, $(python3 -c '
import json, sys
s = json.loads(sys.argv[1]) if sys.argv[1] else {}
print("%d levels, %.0f s of game in %.1f s" % (s.get("levels", 0), s.get("game_seconds", 0), s.get("wall_seconds", 0)))' "$summary")"
        grep "renderer: [0-9]" "$log" | sed 's/^\[info\] /    /'
    done
done

python3 - "$work" "${places[@]}" <<'PY'
import glob, statistics, sys
work, places = sys.argv[1], sys.argv[2:]
kinds = ["blend", "window open", "section load", "scene load", "ordinary"]

def pct(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(round(p / 100 * (len(s) - 1))))] if s else 0.0

for place in places:
    lives = []
    for path in sorted(glob.glob(f"{work}/frames-{place}-*")):
        frames = []
        for line in open(path):
            kind, ms = line.rstrip("\n").split("\t")
            frames.append((kind, float(ms)))
        lives.append(frames)
    if not lives or not any(lives):
        sys.exit(f"no frame times for the save in {place}")
    every = [f for life in lives for f in life]
    ms = [m for _, m in every]
    print(f"save in {place}: {len(lives)} whole lives, {len(every)} frames (wall clock, steady_clock, a frame from its start to its end)")
    print(f"  {'kind':<13} {'frames':>8} {'median':>8} {'p99':>8} {'slowest':>8}  (ms)")
    print(f"  {'every frame':<13} {len(ms):>8} {statistics.median(ms):>8.2f} {pct(ms, 99):>8.2f} {max(ms):>8.2f}")
    for kind in kinds:
        k = [m for kd, m in every if kd == kind]
        if k:
            print(f"  {kind:<13} {len(k):>8} {statistics.median(k):>8.2f} {pct(k, 99):>8.2f} {max(k):>8.2f}")
    slowest = [max(m for _, m in life) for life in lives if life]
    print(f"  each life's slowest frame: median {statistics.median(slowest):.2f} ms, "
          f"range {min(slowest):.2f} to {max(slowest):.2f} ms")
    worst = sorted(every, key=lambda f: -f[1])[:5]
    print("  the five slowest: " + ", ".join(f"{m:.1f} ms ({k})" for k, m in worst))
PY
