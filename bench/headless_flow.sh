#!/usr/bin/env bash
# Whole-process timings of the headless driver: boot to the routed level_0 with its first answer
# tappable, and a whole recorded life (ages 0 to 18, recorded by the autoplay bot) replayed.
# Saves go to a data directory in memory (/dev/shm when there is one), so disk syncs of the
# save file do not hide the game's own cost. Usage: bench/headless_flow.sh [build dir]
set -euo pipefail
build=${1:-build}
base=/tmp
[ -d /dev/shm ] && base=/dev/shm
data=$(mktemp -d "$base/sprout-bench.XXXXXX")
work=$(mktemp -d)
trap 'rm -rf "$data" "$work"' EXIT
now() { date +%s%N; }
ms() { echo "($2 - $1) / 1000000" | bc -l; }

# Boot: the first scene routes a new player to level_0; the driver runs frames until the first
# question's top answer can be tapped (about 2.25 s of game time), and the tap proves it.
answer="level_0:Canvas/QuestionPanel/Panel/Answers/Answer0"
printf 'wait_until tappable "%s" 10\ntap "%s"\nquit\n' "$answer" "$answer" >"$work/boot.cmd"
best=""
for _ in $(seq 20); do
    rm -rf "${data:?}"/*
    start=$(now)
    out=$("$build/sprout" --headless --quiet --seed 1 --data-dir "$data" --commands "$work/boot.cmd")
    end=$(now)
    t=$(ms "$start" "$end")
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
done
echo "$out" | sed -n 1p | grep -q '"ok":true' || { echo "level_0's first answer never became tappable: $out"; exit 1; }
echo "$out" | sed -n 2p | grep -q '"ok":true' || { echo "the first answer could not be tapped: $out"; exit 1; }
frames=$(echo "$out" | sed -n 1p | python3 -c 'import json,sys; print(json.load(sys.stdin)["frames"])')
printf '%-58s %8.1f ms (best of 20, whole process, %s frames)\n' "boot to level_0's first answer tappable, and tapped" "$best" "$frames"

# A whole life: recorded once by the careful bot, then replayed by the driver.
rm -rf "${data:?}"/*
SPROUT_AUTOPLAY_RECORD="$work/life.cmd" "$build/sprout" --autoplay careful --seed 1 --quiet --data-dir "$data" \
    >"$work/bot.jsonl"
# Game time stands still while an ad plays; the player's clock (60 frames a second) does not.
read -r game real < <(tail -1 "$work/bot.jsonl" |
    python3 -c 'import json,sys; r=json.load(sys.stdin); print(r["game_seconds"], r["real_seconds"])')
best=""
for _ in 1 2 3; do
    rm -rf "${data:?}"/*
    start=$(now)
    "$build/sprout" --headless --quiet --seed 1 --data-dir "$data" --commands "$work/life.cmd" >"$work/replay.jsonl"
    end=$(now)
    t=$(ms "$start" "$end")
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
done
refused=$(grep -c '"ok":false' "$work/replay.jsonl" || true)
printf '%-58s %8.1f ms for %.0f s of game time (%.0fx) and %.0f s on the player'"'"'s clock = %.0fx real time (%s refused)\n' \
    "whole life replayed in the driver ($(wc -l <"$work/life.cmd") commands)" "$best" "$game" \
    "$(echo "$game * 1000 / $best" | bc -l)" "$real" "$(echo "$real * 1000 / $best" | bc -l)" "$refused"
