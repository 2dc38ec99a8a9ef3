#!/usr/bin/env bash
# The autoplay bot over many seeded lives: how many held every invariant, lives per second, and
# in-process speed: game time over wall time, and the player's clock over wall time (the game's
# clock nearly stops while an ad shows; the player's does not), in all and as the median and range
# of the lives. Clocks: the wall clock around all the processes (date +%s%N) for lives per
# second; in-process, the bot's own steady_clock from its first frame to its summary (boot
# inside, process start-up outside). Where the save lives: `memory` (the default) is a data
# directory in /dev/shm (tmpfs), `disk` one under the build directory (each save moment waits for
# its fsync, as a player's game does); the line says which.
# Usage: bench/autoplay.sh [build dir] [lives] [policy] [memory|disk]
set -euo pipefail
build=${1:-build}
lives=${2:-1000}
policy=${3:-random}
where=${4:-memory}
base=/tmp
[ -d /dev/shm ] && base=/dev/shm
[ "$where" = disk ] && base=$(cd "$build" && pwd)
[ "$where" = memory ] || [ "$where" = disk ] || { echo "where the save lives: memory or disk" >&2; exit 2; }
data=$(mktemp -d "$base/sprout-autoplay.XXXXXX")
echo "save $([ "$where" = memory ] && echo "in memory" || echo "on disk"): $data ($(df -T "$data" | awk 'NR == 2 {print $2}'))"
out=$(mktemp)
trap 'rm -rf "$data" "$out"' EXIT
held=0 failed=0
start=$(date +%s%N)
for seed in $(seq 1 "$lives"); do
    rm -rf "${data:?}"/*
    if "$build/sprout" --autoplay "$policy" --seed "$seed" --quiet --data-dir "$data" | tail -1 >>"$out"; then
        held=$((held + 1))
    else
        failed=$((failed + 1))
        echo "seed $seed: $(tail -1 "$out")"
    fi
done
end=$(date +%s%N)
python3 - "$out" "$held" "$failed" "$start" "$end" <<'PY'
import json, statistics, sys
path, held, failed, start, end = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
runs = [json.loads(l) for l in open(path) if l.strip()]
game = sum(r["game_seconds"] for r in runs)
real = sum(r["real_seconds"] for r in runs)
inproc = sum(r["wall_seconds"] for r in runs)
wall = (end - start) / 1e9
print(f"{held + failed} seeded {runs[0]['policy'] if runs else '?'} lives: {held} held every invariant, {failed} did not")
print(f"lives per second: {(held + failed) / wall:.1f} (whole processes, boot included)")
print(f"in-process: {game:.0f} s of game time in {inproc:.2f} s = {game / inproc:.0f}x game time "
      f"({(held + failed) / inproc:.1f} lives per second of play)")
print(f"in-process: {real:.0f} s on the player's clock (ads included) = {real / inproc:.0f}x real time")
speeds = [r["real_seconds"] / r["wall_seconds"] for r in runs if r["wall_seconds"] > 0]
if speeds:
    print(f"in-process, a life: median {statistics.median(speeds):.0f}x real time, range {min(speeds):.0f}x to "
          f"{max(speeds):.0f}x ({len(speeds)} lives)")
PY
[ "$failed" -eq 0 ]
