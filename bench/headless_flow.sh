#!/usr/bin/env bash
# Whole-process timings of the headless driver: boot to the routed level_0 with its first answer
# tappable, and a whole recorded life (ages 0 to 18, recorded by the autoplay bot) replayed.
#
# Clock: the wall clock around each whole process (date +%s%N), start-up and exit included.
# Where the save lives, each named on its line: `memory` is a data directory in /dev/shm (tmpfs:
# the game's own cost), `disk` one under the build directory (every save moment waits for its
# fsync, as a player's game does). The runs of the two alternate, so a busy moment of the machine
# falls on both; every line gives the median and the range of its runs.
# Usage: bench/headless_flow.sh [build dir] [boot runs, default 20] [life runs, default 5]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
boot_runs=${2:-20}
life_runs=${3:-5}
mem_base=/tmp
[ -d /dev/shm ] && mem_base=/dev/shm
mem=$(mktemp -d "$mem_base/sprout-bench.XXXXXX")
disk=$(mktemp -d "$build/bench-headless.XXXXXX")
work=$(mktemp -d)
trap 'rm -rf "$mem" "$disk" "$work"' EXIT
fs_of() { df -T "$1" | awk 'NR == 2 {print $2}'; }
echo "save in memory: $mem ($(fs_of "$mem")); save on disk: $disk ($(fs_of "$disk")); clock: wall, whole process"
now() { date +%s%N; }
dir_of() { if [ "$1" = memory ]; then echo "$mem"; else echo "$disk"; fi; }
# Median and range of the numbers in a file, one a line.
stats() { python3 -c '
import statistics, sys
v = [float(l) for l in open(sys.argv[1]) if l.strip()]
print("median %.1f ms, range %.1f to %.1f ms (%d runs)" % (statistics.median(v), min(v), max(v), len(v)))' "$1"; }

# Boot: the first scene routes a new player to level_0; the driver runs frames until the first
# question's top answer can be tapped (about 2.25 s of game time), and the tap proves it.
answer="level_0:Canvas/QuestionPanel/Panel/Answers/Answer0"
printf 'wait_until tappable "%s" 10\ntap "%s"\nquit\n' "$answer" "$answer" >"$work/boot.cmd"
for _ in $(seq "$boot_runs"); do
    for place in memory disk; do
        data=$(dir_of "$place")
        rm -rf "${data:?}"/*
        start=$(now)
        out=$("$build/sprout" --headless --quiet --seed 1 --data-dir "$data" --commands "$work/boot.cmd")
        end=$(now)
        echo "($end - $start) / 1000000" | bc -l >>"$work/boot-$place"
        echo "$out" | sed -n 1p | grep -q '"ok":true' || { echo "level_0's first answer never became tappable: $out"; exit 1; }
        echo "$out" | sed -n 2p | grep -q '"ok":true' || { echo "the first answer could not be tapped: $out"; exit 1; }
    done
done
frames=$(echo "$out" | sed -n 1p | python3 -c 'import json,sys; print(json.load(sys.stdin)["frames"])')
for place in memory disk; do
    printf 'boot to level_0'"'"'s first answer tappable, and tapped (%s frames), save %-6s %s\n' "$frames" \
        "$( [ "$place" = memory ] && echo "in memory:" || echo "on disk:")" "$(stats "$work/boot-$place")"
done

# A whole life: recorded once by the careful bot, then replayed by the driver.
rm -rf "${mem:?}"/*
SPROUT_AUTOPLAY_RECORD="$work/life.cmd" "$build/sprout" --autoplay careful --seed 1 --quiet --data-dir "$mem" \
    >"$work/bot.jsonl"
# Game time stands still while an ad plays; the player's clock (60 frames a second) does not.
read -r game real < <(tail -1 "$work/bot.jsonl" |
    python3 -c 'import json,sys; r=json.load(sys.stdin); print(r["game_seconds"], r["real_seconds"])')
for _ in $(seq "$life_runs"); do
    for place in memory disk; do
        data=$(dir_of "$place")
        rm -rf "${data:?}"/*
        start=$(now)
        "$build/sprout" --headless --quiet --seed 1 --data-dir "$data" --commands "$work/life.cmd" >"$work/replay.jsonl"
        end=$(now)
        echo "($end - $start) / 1000000" | bc -l >>"$work/life-$place"
        refused=$(grep -c '"ok":false' "$work/replay.jsonl" || true)
        [ "$refused" = 0 ] || echo "the replay refused $refused commands (save $place)"
    done
done
echo "whole life replayed in the driver ($(wc -l <"$work/life.cmd") commands): $(printf '%.0f' "$game") s of game time, $(printf '%.0f' "$real") s on the player's clock (60 frames a second, ads included)"
for place in memory disk; do
    python3 - "$work/life-$place" "$game" "$real" "$place" <<'PY'
import statistics, sys
v = [float(l) for l in open(sys.argv[1]) if l.strip()]
game, real, place = float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
m = statistics.median(v)
where = "in memory" if place == "memory" else "on disk"
print(f"  save {where + ':':<10} median {m:.1f} ms (range {min(v):.1f} to {max(v):.1f} ms, {len(v)} runs) = "
      f"{game * 1000 / m:.0f}x game time, {real * 1000 / m:.0f}x real time "
      f"(range {real * 1000 / max(v):.0f}x to {real * 1000 / min(v):.0f}x)")
PY
done
