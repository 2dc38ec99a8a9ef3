#!/usr/bin/env bash
# The window on this machine as a player starts it (default settings, a fresh player, so the
# first level, sitting at its first question): CPU while sitting in the level (after the first
# 10 s), peak resident memory, and the renderer's own figures (frames presented, pictures
# rasterised, slowest frame, slowest frame while the camera blended), for each run and as the
# median and range of the runs. Clocks: the process's CPU time (utime + stime in
# /proc/PID/stat, clock ticks) over the wall-clock seconds slept between the two readings.
# Where the save lives: `disk` (the default, as a player's game runs) is a data directory under
# the build directory, `memory` one in /dev/shm (tmpfs); the first line says which.
# Needs xvfb-run when there is no display.
# Usage: bench/window.sh [build dir] [seconds, default 40] [runs, default 3] [disk|memory]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a "$0" "$@"; fi
build=$(cd "${1:-build}" && pwd)
seconds=${2:-40}
runs=${3:-3}
where=${4:-disk}
base=$build
if [ "$where" = memory ]; then base=/tmp; [ -d /dev/shm ] && base=/dev/shm; fi
[ "$where" = memory ] || [ "$where" = disk ] || { echo "where the save lives: disk or memory" >&2; exit 2; }
data=$(mktemp -d "$base/sprout-window.XXXXXX")
work=$(mktemp -d)
trap 'rm -rf "$data" "$work"' EXIT
echo "save $([ "$where" = memory ] && echo "in memory" || echo "on disk"): $data ($(df -T "$data" | awk 'NR == 2 {print $2}'))"
hz=$(getconf CLK_TCK)
for run in $(seq 1 "$runs"); do
    rm -rf "${data:?}"/*
    log="$work/log-$run"
    "$build/sprout" --data-dir "$data" >"$log" 2>&1 &
    pid=$!
    sleep 10
    t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep "$((seconds - 10))"
    t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill -TERM "$pid"
    wait "$pid" || true
    cores=$(echo "($t1 - $t0) / $hz / ($seconds - 10)" | bc -l)
    echo "$cores $((rss / 1024))" >>"$work/figures"
    echo "run $run: $(printf '%.3f' "$cores") cores in the level (from 10 s to ${seconds} s), peak resident memory $((rss / 1024)) MB"
    grep "renderer:" "$log" | sed 's/^\[info\] /    /'
done
python3 - "$work/figures" <<'PY'
import statistics, sys
rows = [tuple(map(float, l.split())) for l in open(sys.argv[1]) if l.strip()]
cores, mb = [r[0] for r in rows], [r[1] for r in rows]
print(f"cores in the level: median {statistics.median(cores):.3f}, range {min(cores):.3f} to {max(cores):.3f} ({len(rows)} runs)")
print(f"peak resident memory: median {statistics.median(mb):.0f} MB, range {min(mb):.0f} to {max(mb):.0f} MB")
PY
