#!/usr/bin/env bash
# The window on this machine as a player starts it (default settings, a fresh player, so the
# first level): CPU while sitting in the level (after the first 10 s), peak resident memory,
# and the renderer's own figures (frames presented, pictures rasterised, slowest frame, slowest
# frame while the camera blended). Needs xvfb-run when there is no display.
# Usage: bench/window.sh [build dir] [seconds, default 40]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a "$0" "$@"; fi
build=$(cd "${1:-build}" && pwd)
seconds=${2:-40}
data=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$data" "$log"' EXIT
"$build/sprout" --data-dir "$data" >"$log" 2>&1 &
pid=$!
sleep 10
t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep "$((seconds - 10))"
t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
kill -TERM "$pid"
wait "$pid" || true
hz=$(getconf CLK_TCK)
echo "cores in the level (from 10 s to ${seconds} s): $(echo "($t1 - $t0) / $hz / ($seconds - 10)" | bc -l | cut -c1-5)"
echo "peak resident memory: $((rss / 1024)) MB"
grep "renderer:" "$log" | sed 's/^\[info\] //'
