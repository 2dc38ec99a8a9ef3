#!/usr/bin/env bash
# Instructions of headless frames, counted by callgrind. First the two steady frames the
# budget names, each its benchmark's timed loop alone: a level while an answer's impacts show,
# and the full room turning under a finger. Then the busiest frames of a whole life played by
# the careful autoplay bot: each frame starts from zero and the slowest ones are dumped alone
# (frames that load a scene are left out: they build the scene), the five busiest by scene.
# No clock: callgrind counts instructions, the same from run to run, so one run is all (quote
# the medians of timed, interleaved runs beside them). The benchmarks keep their save in the
# system's temporary directory (on disk here unless TMPDIR points elsewhere); the count leaves the
# file system's own waiting out, as it counts instructions only.
# Usage: bench/busiest_frame.sh [build dir]   (takes a minute or two)
set -euo pipefail
build=${1:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for bench in BM_LevelFrameWhileImpactsShow BM_HomeRoomFrame; do
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/$bench" "$build/sprout_bench" \
        --benchmark_filter="^$bench\$" --benchmark_min_time=0.02 >/dev/null 2>>"$out/valgrind.log"
    total=$(awk '/^summary:/ {print $2}' "$out/$bench")
    frames=$(callgrind_annotate --tree=calling "$out/$bench" 2>/dev/null |
        sed -n 's/.*>.*Engine::Tick(double) (\([0-9,]*\)x).*/\1/p' | head -1 | tr -d ,)
    [ -n "$total" ] && [ -n "$frames" ] || { echo "$bench: no counts (is valgrind installed?)"; exit 1; }
    printf '%-32s %8d instructions a frame (%d frames counted)\n' "$bench" "$((total / frames))" "$frames"
done

SPROUT_CALLGRIND_FRAMES=1 valgrind --tool=callgrind --callgrind-out-file="$out/cg.%p" \
    "$build/sprout_bench" --benchmark_filter=BM_AutoplayCarefulLife >/dev/null 2>"$out/valgrind.log"
python3 - "$out" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import callgrind_dumps
frames = sorted(((total, desc) for desc, total, _ in callgrind_dumps.read(sys.argv[1]) if desc.startswith("frame ")),
                reverse=True)
if not frames:
    sys.exit("no frame dumps: is valgrind installed?")
print(f"{len(frames)} slow frames dumped; the busiest by callgrind's count:")
for total, desc in frames[:5]:
    print(f"  {total:>10,} instructions  {desc}")
levels = [f for f in frames if " scene level_" in f[1]]
homes = [f for f in frames if " scene baby_room" in f[1]]
if levels: print(f"busiest level frame:   {levels[0][0]:>10,} instructions  ({levels[0][1]})")
if homes: print(f"busiest home frame:    {homes[0][0]:>10,} instructions  ({homes[0][1]})")
PY
